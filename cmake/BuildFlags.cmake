# Warnings, hardening and sanitizers for the project's own targets, each of which links
# letra_dni_build_flags privately. Imported targets (Qt, GoogleTest) keep their own flags.
add_library(letra_dni_build_flags INTERFACE)
target_compile_options(letra_dni_build_flags INTERFACE -Wall -Wextra -Wpedantic)

if(LETRA_DNI_SANITIZE)
  target_compile_options(letra_dni_build_flags INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(letra_dni_build_flags INTERFACE -fsanitize=address,undefined)
elseif(EMSCRIPTEN)
  # Errors travel as exceptions, which this emscripten catches only when built for it. They
  # are emulated in JavaScript: its WebAssembly exceptions are the legacy `try`, which Firefox
  # warns is deprecated, and which Safari's first tier, its in-place interpreter, does not
  # catch when a call_indirect (a std::function's call) ends the `try`, as in Dispatch.
  target_compile_options(letra_dni_build_flags INTERFACE -fexceptions)
  target_link_options(letra_dni_build_flags INTERFACE -fexceptions)
  # Its preset builds the page as Release (-O3), not for size: in WebKit, each function called
  # some ten times at start is compiled by its first JIT, at a cost to the start, and inlining
  # leaves 14 such functions where -Os left 65; the page is smaller too. page_bench.py in
  # `make bench`, WebKit, fastest to a usable form: 14 ms with -Os, 9 ms with -O3 (bare page 2).
elseif(NOT WIN32)
  # The hardening Debian builds its own packages with.
  target_compile_options(letra_dni_build_flags INTERFACE -fstack-protector-strong)
  target_link_options(letra_dni_build_flags INTERFACE -Wl,-z,relro -Wl,-z,now)

  # Some toolchains (Ubuntu's, or flags from dpkg-buildflags) define it already, and a
  # second definition with another level is an error. It only acts when optimizing.
  include(CheckCXXSourceCompiles)
  set(CMAKE_REQUIRED_FLAGS -O2)
  check_cxx_source_compiles([[
    #ifdef _FORTIFY_SOURCE
    #error already defined
    #endif
    int main() { return 0; }]] LETRA_DNI_FORTIFY_NOT_PREDEFINED)
  unset(CMAKE_REQUIRED_FLAGS)
  if(LETRA_DNI_FORTIFY_NOT_PREDEFINED)
    target_compile_definitions(letra_dni_build_flags INTERFACE
      $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
  endif()
endif()
