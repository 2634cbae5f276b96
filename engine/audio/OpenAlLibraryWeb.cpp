// The web build links OpenAL (Emscripten's, on Web Audio) into the page itself: there is no
// library to open.
