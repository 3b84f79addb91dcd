// How the page starts the program, ahead of the minimal runtime, which calls ready() once
// the module is compiled: main builds the forms, and TApplication::Run shows the main form
// and hands the page to the browser's event loop by unwinding main's stack without its
// cleanups (forms/web/Dom.cpp, HandOverToBrowser). The unwinding ends here, the normal
// course of the page rather than an error.
function ready() {
  try {
    run();
  } catch (thrown) {
    if (thrown !== 'unwind') throw thrown;
  }
}
