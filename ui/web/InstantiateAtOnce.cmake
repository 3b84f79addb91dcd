# Makes the page compile and start its module in the script that holds it, rather than
# through WebAssembly.instantiate's promise, whose turn of the event loop comes after the
# browser has done other work: in WebKit, that turn cost about 2 ms of the start (page_bench.py
# in `make bench`). The minimal runtime has no setting for it; its call is replaced by one that
# hands the same callback the same {instance} at once. Usage: cmake -DPAGE=file -P this.
set(deferred [[WebAssembly.instantiate(Module["wasm"],imports).then(]])
set(at_once [[[{instance:new WebAssembly.Instance(new WebAssembly.Module(Module["wasm"]),imports)}].forEach(]])
file(READ ${PAGE} page)
string(FIND "${page}" "${deferred}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${PAGE}: the runtime's call to WebAssembly.instantiate is not where expected")
endif()
string(REPLACE "${deferred}" "${at_once}" page "${page}")
file(WRITE ${PAGE} "${page}")
