#include "engine/core/World.h"
int main() { engine::World w; w.Frame(1/60.f); return 0; }
