#include "forms/qt/TextSteps.h"

#include <QTextBoundaryFinder>
#include <algorithm>

namespace forms {
namespace {

using Reasons = QTextBoundaryFinder::BoundaryReasons;

// The longest cluster stepped over whole.
constexpr qsizetype kClusterReach = 64;
// Text read beyond the part searched: the boundary rules look a few characters around.
constexpr qsizetype kContext = 8;
// Words are searched in windows that double from this size, so a step costs about as
// much as the distance it goes.
constexpr qsizetype kFirstWordWindow = 256;

QTextBoundaryFinder FinderOver(QTextBoundaryFinder::BoundaryType type, const QString& text,
                               qsizetype start, qsizetype end) {
    return QTextBoundaryFinder(type, text.constData() + start, end - start);
}

// The first word boundary after `position` that `wanted` takes, or the text's end.
template <class Wanted>
qsizetype NextWordBoundary(const QString& text, qsizetype position, Wanted wanted) {
    const qsizetype start = std::max<qsizetype>(0, position - kContext);
    for (qsizetype window = kFirstWordWindow;; window *= 2) {
        const qsizetype end = std::min(text.size(), position + window);
        // A boundary close to a window's edge may be one only because the window ends.
        const qsizetype trusted = end == text.size() ? end : end - kContext;
        auto finder = FinderOver(QTextBoundaryFinder::Word, text, start, end);
        finder.setPosition(position - start);
        for (qsizetype at = finder.toNextBoundary(); at != -1 && start + at <= trusted;
             at = finder.toNextBoundary()) {
            if (wanted(finder.boundaryReasons())) return start + at;
        }
        if (end == text.size()) return end;
    }
}

// The last word boundary before `position` that `wanted` takes, or 0.
template <class Wanted>
qsizetype PreviousWordBoundary(const QString& text, qsizetype position, Wanted wanted) {
    const qsizetype end = std::min(text.size(), position + kContext);
    for (qsizetype window = kFirstWordWindow;; window *= 2) {
        const qsizetype start = std::max<qsizetype>(0, position - window);
        const qsizetype trusted = start == 0 ? 0 : start + kContext;
        auto finder = FinderOver(QTextBoundaryFinder::Word, text, start, end);
        finder.setPosition(position - start);
        for (qsizetype at = finder.toPreviousBoundary(); at != -1 && start + at >= trusted;
             at = finder.toPreviousBoundary()) {
            if (wanted(finder.boundaryReasons())) return start + at;
        }
        if (start == 0) return 0;
    }
}

// One grapheme step from `position`, reading `before` code units before it and `after`
// after it.
template <class Step>
qsizetype StepOverCluster(const QString& text, qsizetype position, qsizetype before,
                          qsizetype after, Step step) {
    const qsizetype start = std::max<qsizetype>(0, position - before);
    const qsizetype end = std::min(text.size(), position + after);
    auto finder = FinderOver(QTextBoundaryFinder::Grapheme, text, start, end);
    finder.setPosition(position - start);
    return start + step(finder);
}

bool StartsAWord(Reasons reasons) { return reasons & QTextBoundaryFinder::StartOfItem; }
bool AnyBoundary(Reasons) { return true; }

}  // namespace

qsizetype NextCharacter(const QString& text, qsizetype position) {
    if (position >= text.size()) return text.size();
    return StepOverCluster(text, position, kContext, kClusterReach,
                           [](QTextBoundaryFinder& finder) { return finder.toNextBoundary(); });
}

qsizetype PreviousCharacter(const QString& text, qsizetype position) {
    if (position <= 0) return 0;
    return StepOverCluster(text, position, kClusterReach, kContext,
                           [](QTextBoundaryFinder& finder) { return finder.toPreviousBoundary(); });
}

std::pair<qsizetype, qsizetype> CharacterAround(const QString& text, qsizetype position) {
    if (position <= 0 || position >= text.size()) return {position, position};
    const qsizetype start = PreviousCharacter(text, position);
    const qsizetype end = NextCharacter(text, start);
    return end == position ? std::pair{position, position} : std::pair{start, end};
}

qsizetype NextWord(const QString& text, qsizetype position) {
    return NextWordBoundary(text, position, StartsAWord);
}

qsizetype PreviousWord(const QString& text, qsizetype position) {
    return PreviousWordBoundary(text, position, StartsAWord);
}

std::pair<qsizetype, qsizetype> WordAround(const QString& text, qsizetype position) {
    const qsizetype end = NextWordBoundary(text, position, AnyBoundary);
    return {PreviousWordBoundary(text, end, AnyBoundary), end};
}

}  // namespace forms
