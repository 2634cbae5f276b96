# Game code reaches Bullet, OpenAL, SDL, GL and SQLite only through the engine.
file(GLOB_RECURSE game_files
  ${ROOT}/vehicle/* ${ROOT}/riders/* ${ROOT}/course/* ${ROOT}/stage/* ${ROOT}/economy/*
  ${ROOT}/screens/* ${ROOT}/services/* ${ROOT}/game/* ${ROOT}/app/*)
set(bad "")
foreach(f ${game_files})
  file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](bullet/|btBullet|Bullet|LinearMath/|BulletDynamics/|BulletCollision/|AL/|SDL|GL/|epoxy/|sqlite3|libnotify/)")
  if(lines)
    list(APPEND bad "${f}: ${lines}")
  endif()
endforeach()
if(bad)
  message(FATAL_ERROR "game code includes a library header directly:\n${bad}")
endif()
