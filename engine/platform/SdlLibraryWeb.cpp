// The web build links SDL2 into the page itself: there is no library to open.
