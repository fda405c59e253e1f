# mirel_ship_loader(<loader> <folder> <record>)
# Puts `loader`, the WebView2 SDK's WebView2Loader.dll, into `folder`, beside the program, which
# looks for it there when it starts. When the SDK has none, a copy that an earlier build made is
# removed, so that the folder shows what it lacks; one that the user put there stays, as the README
# tells them to. `record` is where the build notes what it copied.
function(mirel_ship_loader loader folder record)
  set(shipped ${folder}/WebView2Loader.dll)
  if(EXISTS ${loader})
    configure_file(${loader} ${shipped} COPYONLY)
    file(SHA256 ${shipped} copied)
    file(WRITE ${record} ${copied})
    return()
  endif()

  if(EXISTS ${shipped} AND EXISTS ${record})
    file(READ ${record} copied)
    file(SHA256 ${shipped} found)
    if(found STREQUAL copied)
      file(REMOVE ${shipped})
    endif()
  endif()
  file(REMOVE ${record})
  if(NOT EXISTS ${shipped})
    message(WARNING "${loader} is missing, so the folder ${folder} gets no WebView2Loader.dll. "
                    "vendaro.exe shows its pages only once that file is put beside it.")
  endif()
endfunction()
