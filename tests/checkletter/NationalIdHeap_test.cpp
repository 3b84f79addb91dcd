// CheckId promises to stay off the heap for texts of any length. Every allocation in this
// test program goes through the counting operator new below.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "checkletter/NationalId.h"

namespace {
std::size_t allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
    ++allocations;
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace checkletter {
namespace {

static_assert(noexcept(CheckId(std::string_view())));

TEST(CheckId, AllocatesNothingWhateverTheText) {
    constexpr std::size_t kMiB = 1 << 20;
    const struct {
        std::string text;
        IdVerdict verdict;
    } cases[] = {
        {"12345678Z", IdVerdict::Valid},
        {"es-x.5253868/r", IdVerdict::Valid},
        {std::string(kMiB, '7'), IdVerdict::BadLength},
        {std::string(kMiB, '-') + "12345678Z", IdVerdict::Valid},
        {"ES" + std::string(kMiB, ' ') + "12345678Z", IdVerdict::Valid},
        {std::string(kMiB, 'a') + "\t", IdVerdict::BadFormat},
        {std::string(kMiB, '\xC3'), IdVerdict::BadFormat},
    };
    for (const auto& [text, verdict] : cases) {
        const std::size_t before = allocations;
        const IdCheck check = CheckId(text);
        EXPECT_EQ(allocations, before) << "on a text of " << text.size() << " bytes";
        EXPECT_EQ(check.Verdict(), verdict) << "on a text of " << text.size() << " bytes";
    }
    // The counter does see the heap.
    const std::size_t before = allocations;
    EXPECT_EQ(NormalizeId(std::string(kMiB, '1')).size(), kMiB);
    EXPECT_GT(allocations, before);
}

}  // namespace
}  // namespace checkletter
