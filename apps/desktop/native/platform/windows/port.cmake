# The port leaves `open_page` (page.h) to the executable.
mirel_module(platform/windows USES platform LINKS comdlg32 dwmapi shcore winmm)
add_library(port ALIAS platform_windows)
mirel_embed_text(platform_windows platform/windows/page_port.js)

set(icon_file ${CMAKE_CURRENT_SOURCE_DIR}/icons/icon.ico)
set(manifest_file ${CMAKE_CURRENT_LIST_DIR}/resources/vendaro.manifest)
set(resource_script ${CMAKE_CURRENT_BINARY_DIR}/vendaro.rc)
configure_file(${CMAKE_CURRENT_LIST_DIR}/resources/vendaro.rc.in ${resource_script} @ONLY)
set_source_files_properties(${resource_script} PROPERTIES
                            OBJECT_DEPENDS "${icon_file};${manifest_file}")
add_library(resources OBJECT ${resource_script})

# Makes an executable a desktop program: no console, no symbols, and the resources above.
function(mirel_windows_program name)
  set_target_properties(${name} PROPERTIES WIN32_EXECUTABLE ON)
  target_link_libraries(${name} PRIVATE resources)
  # To a program marked for an older subsystem, Windows reports the frame sizes of Windows XP.
  target_link_options(${name} PRIVATE -s
                      -Wl,--major-subsystem-version,6,--minor-subsystem-version,0)
endfunction()

# Read anew each time, so that a build without the SDK is not haunted by an earlier one with it.
set(sdk "$ENV{WEBVIEW2_SDK}")
if(sdk)
  # The SDK's header asks for this file in a spelling that only Windows takes for the same.
  set(respelled ${CMAKE_CURRENT_BINARY_DIR}/respelled-include)
  file(CONFIGURE OUTPUT ${respelled}/EventToken.h CONTENT "#include <eventtoken.h>\n")

  file(GLOB browser_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/webview2/*.cpp)
  add_executable(vendaro main.cpp ${browser_sources})
  mirel_windows_program(vendaro)
  target_link_libraries(vendaro PRIVATE warnings app_run)
  target_include_directories(vendaro SYSTEM PRIVATE ${sdk}/build/native/include ${respelled})
  set_target_properties(vendaro PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/Vendaro)

  # Only the header is needed to build: the program looks for the loader beside itself when it
  # starts.
  include(${CMAKE_CURRENT_LIST_DIR}/ship_loader.cmake)
  mirel_ship_loader(${sdk}/build/native/x64/WebView2Loader.dll ${PROJECT_BINARY_DIR}/Vendaro
                    ${CMAKE_CURRENT_BINARY_DIR}/shipped-loader.sha256)
endif()
