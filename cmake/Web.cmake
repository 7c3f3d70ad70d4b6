# The browser build (emscripten): the same targets as the desktop's, made from the libraries that
# scripts/web builds into its cache (WC_WEB_LIBS) and from emscripten's own WebGL2, html5 and Web Audio.
if(NOT WC_WEB_LIBS)
  message(FATAL_ERROR "the web build needs WC_WEB_LIBS, the folder of libraries scripts/web builds")
endif()
set(WC_WEB_INCLUDE ${WC_WEB_LIBS}/include)

# Exceptions carry the game's data and script errors to their messages, as on the desktop.
add_compile_options(-fexceptions)
# Its library keeps coroutines in std::experimental (platform/core/Coroutine.h), which clang 14 warns about.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

function(wc_web_library name)
  add_library(${name} INTERFACE IMPORTED)
  target_include_directories(${name} SYSTEM INTERFACE ${WC_WEB_INCLUDE} ${ARGN})
endfunction()

wc_web_library(nlohmann_json::nlohmann_json)
wc_web_library(glm::glm)
wc_web_library(CLI11::CLI11)
wc_web_library(spdlog::spdlog)
target_compile_definitions(spdlog::spdlog INTERFACE FMT_HEADER_ONLY)
wc_web_library(SQLite::SQLite3)
target_link_libraries(SQLite::SQLite3 INTERFACE ${WC_WEB_LIBS}/lib/libsqlite3.a)
wc_web_library(PkgConfig::IMGUI ${WC_WEB_INCLUDE}/imgui ${WC_WEB_INCLUDE}/stb)
target_compile_definitions(PkgConfig::IMGUI INTERFACE IMGUI_IMPL_OPENGL_ES3)
target_link_libraries(PkgConfig::IMGUI INTERFACE ${WC_WEB_LIBS}/lib/libimgui.a ${WC_WEB_LIBS}/lib/libstb.a)
# The desktop's window and GL loader have no part in the browser build.
foreach(name SDL2::SDL2 PkgConfig::EPOXY)
  add_library(${name} INTERFACE IMPORTED)
endforeach()
set(BULLET_INCLUDE_DIRS ${WC_WEB_INCLUDE}/bullet)
set(BULLET_LIBRARIES ${WC_WEB_LIBS}/lib/libBulletAll.a)

# Sources of the desktop's window, input and sound device and the services' worker give way to their browser forms
# in web/ folders.
function(wc_web_sources list)
  set(sources ${${list}})
  list(FILTER sources EXCLUDE REGEX "/platform/window/(Window|SdlInput)\\.cpp$")
  list(FILTER sources EXCLUDE REGEX "/platform/audio/AudioDevice\\.cpp$")
  list(FILTER sources EXCLUDE REGEX "/platform/services/ServiceWorker\\.cpp$")
  set(${list} ${sources} PARENT_SCOPE)
endfunction()

# The page: the game's data packed beside it, WebGL2, storage that outlives the page, a blocking frame loop
# that yields to the browser once a frame.
function(wc_web_executable target)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/platform/window/web/page.js)
  target_link_options(${target} PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sTOTAL_STACK=1MB
    -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=65536
    -sEXPORTED_RUNTIME_METHODS=FS,UTF8ToString,stringToUTF8,lengthBytesUTF8
    -lidbfs.js "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/platform/window/web/page.js"
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_wc_audio_pull,_wc_read,_wc_widget
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf@/fonts/DejaVuSans.ttf"
    "SHELL:--preload-file /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf@/fonts/DejaVuSans-Bold.ttf")
endfunction()

# emscripten's platform file does not say how its linker takes whole archives (wasm-ld does as ld does).
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
