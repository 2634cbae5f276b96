// The game's components register themselves from their own files; this file keeps the game
// library non-empty while it has none.
namespace game {}
