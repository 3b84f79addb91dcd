# Two changes to how the minimal runtime starts the module, which it has no setting for; each
# replaces one call, and the build fails if that call is not where expected. The figures are
# WebKit's: page_bench.py in `make bench`, and marks in the page for the decoding alone.
# Usage: cmake -DPAGE=file -P this.
file(READ ${PAGE} page)

function(replace_call call replacement)
  string(FIND "${page}" "${call}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${PAGE}: the runtime's ${call} is not where expected")
  endif()
  string(REPLACE "${call}" "${replacement}" replaced "${page}")
  set(page "${replaced}" PARENT_SCOPE)
endfunction()

# The browser's own decoder of the inlined module, where it has one: 0.3 ms less.
replace_call([[Module["wasm"]=base64Decode(]]
             [[Module["wasm"]=(Uint8Array.fromBase64?function(text){return Uint8Array.fromBase64(text)}:base64Decode)(]])

# The module compiled and started in the script that holds it, rather than through
# WebAssembly.instantiate's promise, whose turn of the event loop comes after the browser has
# done other work: the fastest load is usable in 7 ms rather than 9. The same callback gets
# the same {instance}, at once.
replace_call([[WebAssembly.instantiate(Module["wasm"],imports).then(]]
             [[[{instance:new WebAssembly.Instance(new WebAssembly.Module(Module["wasm"]),imports)}].forEach(]])

file(WRITE ${PAGE} "${page}")
