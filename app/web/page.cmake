# The page: build/web/index.html, index.js, index.wasm and index.data (the packed generated
# assets, made by the desktop tree's asset generator in STUNTWAY_WEB_ASSETS, and content/).
set(STUNTWAY_WEB_OUT "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "Where the page is written")
set(_web ${CMAKE_CURRENT_SOURCE_DIR}/web)
set_target_properties(stuntway PROPERTIES OUTPUT_NAME index SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${STUNTWAY_WEB_OUT})
# The page is ours, not made by emcc: Debian's emcc fails minifying one.
configure_file(${_web}/shell.html ${STUNTWAY_WEB_OUT}/index.html COPYONLY)
target_link_options(stuntway PRIVATE "SHELL:--pre-js ${_web}/pre.js" -lidbfs.js
  "SHELL:-s ALLOW_MEMORY_GROWTH=1" "SHELL:-s INITIAL_MEMORY=134217728"
  "SHELL:-s EXPORTED_RUNTIME_METHODS=[FS]"
  "SHELL:--preload-file ${STUNTWAY_WEB_ASSETS}@/game/assets"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/game/content"
  "SHELL:--exclude-file *.stamp")
set_property(TARGET stuntway APPEND PROPERTY LINK_DEPENDS ${_web}/pre.js
  ${STUNTWAY_WEB_ASSETS}/assets.stamp)
