# Game code reaches Bullet, OpenAL, SDL, GL and SQLite only through the engine, and the engine
# knows no game folder.
set(game_dirs vehicle riders course stage economy screens services game app)
set(game_files "")
foreach(d ${game_dirs})
  file(GLOB_RECURSE found ${ROOT}/${d}/*)
  list(APPEND game_files ${found})
endforeach()

# Fails with `what` when a line of `files` includes a header whose path matches `pattern`.
function(refuse_includes files pattern what)
  set(bad "")
  foreach(f ${files})
    file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](${pattern})")
    if(lines)
      list(APPEND bad "${f}: ${lines}")
    endif()
  endforeach()
  if(bad)
    message(FATAL_ERROR "${what}:\n${bad}")
  endif()
endfunction()

refuse_includes("${game_files}"
  "bullet/|btBullet|Bullet|LinearMath/|BulletDynamics/|BulletCollision/|AL/|SDL|GL/|epoxy/|sqlite3|libnotify/"
  "game code includes a library header directly")

list(JOIN game_dirs "|" game_alternatives)
file(GLOB_RECURSE engine_files ${ROOT}/engine/*)
refuse_includes("${engine_files}" "(${game_alternatives})/" "engine code includes a game header")
