# The browser build, configured with emcmake (make web). The emoji atlas is made beforehand by the
# native kavro_emoji_atlas (KV_WEB_ATLAS_DIR holds emoji-atlas.webp and emoji-atlas.json). What is
# served goes to site/ (KV_WEB_SITE_DIR), apart from the build's own files.
set(KV_WEB_ATLAS_DIR "${CMAKE_BINARY_DIR}" CACHE PATH "Where make web put the emoji atlas")
set(KV_WEB_SITE_DIR "${CMAKE_BINARY_DIR}/site")
foreach(f "${KV_WEB_ATLAS_DIR}/emoji-atlas.json" "${KV_WEB_ATLAS_DIR}/emoji-atlas.webp")
  if(NOT EXISTS "${f}")
    message(FATAL_ERROR "${f} is missing: run make web, which makes the atlas")
  endif()
endforeach()

# nlohmann-json is header-only; its folder is copied on its own so that /usr/include (glibc's
# headers) stays out of the web build.
if(NOT EXISTS /usr/include/nlohmann/json.hpp)
  message(FATAL_ERROR "nlohmann-json is missing: apt-get install -y nlohmann-json3-dev")
endif()
file(COPY /usr/include/nlohmann DESTINATION "${CMAKE_BINARY_DIR}/web-include")

file(GLOB KV_WEB_SOURCES CONFIGURE_DEPENDS
  src/platform/*.cpp src/platform/backends/web_*.cpp
  src/core/*.cpp src/level/*.cpp src/customers/*.cpp src/kitchen/*.cpp
  src/menus/*.cpp src/tutorial/*.cpp src/services/*.cpp src/app/*.cpp)
file(GLOB_RECURSE KV_WEB_THEME_SOURCES CONFIGURE_DEPENDS src/themes/*.cpp)
list(APPEND KV_WEB_SOURCES ${KV_WEB_THEME_SOURCES})
# The native front ends (and their loader) and the SQLite store stay out; web_main.cpp is the
# page's front end.
list(FILTER KV_WEB_SOURCES EXCLUDE REGEX ".*/app/(main|windowed|open_store|system_language|front_end|front_end_sdl)\\.cpp$")

set(KV_WEB_BRIDGE "${CMAKE_SOURCE_DIR}/src/platform/backends/web_bridge.js")
add_executable(kavro ${KV_WEB_SOURCES})
target_include_directories(kavro PRIVATE src "${CMAKE_BINARY_DIR}/web-include")
target_compile_definitions(kavro PRIVATE KV_ASSET_DIR="/assets")
# Thrown exceptions (the JSON reader's) abort unless both compiling and linking say -fexceptions.
# The toolchain's libc++ 13 has only <experimental/coroutine> (platform/coro.h), which clang 14 calls deprecated.
target_compile_options(kavro PRIVATE -fexceptions -Wno-deprecated-experimental-coroutine)
target_link_options(kavro PRIVATE
  -fexceptions
  "SHELL:--js-library ${KV_WEB_BRIDGE}"
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web
  "-sEXPORTED_FUNCTIONS=[_main,_malloc,_free,_kv_web_frame,_kv_web_pointer,_kv_web_key,_kv_web_visibility,_kv_web_upright,_kv_web_probe]"
  "-sEXPORTED_RUNTIME_METHODS=[ccall,UTF8ToString]"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  # The page loads the fonts itself (web_shell.js), the CJK ones only when a text needs them.
  "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/assets/fonts"
  "SHELL:--preload-file ${KV_WEB_ATLAS_DIR}/emoji-atlas.json@/web/emoji-atlas.json")
# The data files are packed at link time: a changed scene or look links again.
file(GLOB_RECURSE KV_WEB_ASSETS CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
set_target_properties(kavro PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${KV_WEB_SITE_DIR}"
  LINK_DEPENDS "${KV_WEB_BRIDGE};${KV_WEB_ATLAS_DIR}/emoji-atlas.json;${KV_WEB_ASSETS}")

# The page's script and the atlas picture, next to kavro.js, kavro.wasm and kavro.data (the fonts
# are cut by scripts/build-web.sh, the page is written by scripts/web-site.mjs).
set(KV_WEB_PAGE_FILES
  "${CMAKE_SOURCE_DIR}/src/platform/backends/web_shell.js=kavro-page.js"
  "${CMAKE_SOURCE_DIR}/src/platform/backends/web_painter.js=kavro-painter.js"
  "${KV_WEB_ATLAS_DIR}/emoji-atlas.webp=emoji-atlas.webp")
set(KV_WEB_PAGE_OUTPUTS)
foreach(pair ${KV_WEB_PAGE_FILES})
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 from)
  list(GET pair 1 to)
  add_custom_command(OUTPUT "${KV_WEB_SITE_DIR}/${to}"
    COMMAND ${CMAKE_COMMAND} -E copy "${from}" "${KV_WEB_SITE_DIR}/${to}" DEPENDS "${from}" VERBATIM)
  list(APPEND KV_WEB_PAGE_OUTPUTS "${KV_WEB_SITE_DIR}/${to}")
endforeach()
add_custom_target(kavro_page ALL DEPENDS ${KV_WEB_PAGE_OUTPUTS})
