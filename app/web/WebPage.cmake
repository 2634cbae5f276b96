# The web build's page: dashpile.js/.wasm with its files packed in dashpile.data (the scenes at
# /assets, the UI font at the path the desktop reads it from), the page, its manifest, icons and
# the service worker that keeps it all for offline starts. build/web/ is a static folder that
# any web server can serve.
set(font_dir /usr/share/fonts/truetype/dejavu)
set_target_properties(dashpile PROPERTIES SUFFIX ".js")
target_link_options(dashpile PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sEXIT_RUNTIME=0
  -sEXPORTED_RUNTIME_METHODS=FS,addRunDependency,removeRunDependency
  -lidbfs.js
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/engine/platform/web/platform.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${font_dir}/DejaVuSans.ttf@${font_dir}/DejaVuSans.ttf"
  "SHELL:--preload-file ${font_dir}/DejaVuSans-Bold.ttf@${font_dir}/DejaVuSans-Bold.ttf")
set_property(TARGET dashpile APPEND PROPERTY LINK_DEPENDS
  ${CMAKE_SOURCE_DIR}/engine/platform/web/platform.js)

set(page_dir ${CMAKE_SOURCE_DIR}/app/web)
set(out_dir ${CMAKE_BINARY_DIR})
add_custom_command(
  OUTPUT ${out_dir}/index.html ${out_dir}/manifest.webmanifest ${out_dir}/icon-192.png
         ${out_dir}/icon-512.png ${out_dir}/sw.js
  COMMAND ${CMAKE_COMMAND} -E copy ${page_dir}/index.html ${page_dir}/manifest.webmanifest
          ${out_dir}
  COMMAND python3 ${page_dir}/make_icon.py ${out_dir} 192 512
  COMMAND ${CMAKE_COMMAND} -DDIR=${out_dir} -DSOURCE=${page_dir}/sw.js
          -P ${page_dir}/StampWorker.cmake
  DEPENDS dashpile ${page_dir}/index.html ${page_dir}/manifest.webmanifest
          ${page_dir}/make_icon.py ${page_dir}/sw.js ${page_dir}/StampWorker.cmake
  VERBATIM)
add_custom_target(web_page ALL DEPENDS ${out_dir}/index.html ${out_dir}/sw.js)
