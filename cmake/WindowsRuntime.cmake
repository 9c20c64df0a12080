# What the programs need beside them on Windows: Qt's DLLs, the plugins they load, and the MinGW
# compiler's runtime DLLs. Copied into the build folder (where every executable lands), so that the
# programs and the tests run from there, and installed beside the installed programs; a package
# then holds these files and no more. Only for MinGW builds: with MSVC, windeployqt does this.
#
# varnok_windows_runtime(LIBRARIES <Qt targets> PLUGINS <Qt plugin targets>
#                        [BUILD_ONLY_LIBRARIES ...] [BUILD_ONLY_PLUGINS ...])
# BUILD_ONLY_* go into the build folder alone: what the tests need and the programs do not.
function(varnok_windows_runtime)
    if(NOT MINGW)
        return()
    endif()
    cmake_parse_arguments(PARSE_ARGV 0 arg "" "" "LIBRARIES;PLUGINS;BUILD_ONLY_LIBRARIES;BUILD_ONLY_PLUGINS")

    set(compiler_runtime)
    foreach(name IN ITEMS libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
        execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${name}
                        OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
        # The compiler prints the bare name when it does not know the file.
        if(NOT IS_ABSOLUTE "${found}")
            find_file(found_${name} ${name} PATHS /usr/${CMAKE_CXX_COMPILER_TARGET} /usr/x86_64-w64-mingw32
                      PATH_SUFFIXES lib bin NO_CACHE NO_CMAKE_FIND_ROOT_PATH)
            set(found "${found_${name}}")
        endif()
        if(NOT EXISTS "${found}")
            message(FATAL_ERROR "The compiler's runtime ${name} was not found")
        endif()
        list(APPEND compiler_runtime "${found}")
    endforeach()

    set(copies)
    foreach(library IN LISTS arg_LIBRARIES arg_BUILD_ONLY_LIBRARIES)
        list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy_if_different
             $<TARGET_FILE:${library}> ${CMAKE_BINARY_DIR})
    endforeach()
    foreach(file IN LISTS compiler_runtime)
        list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy_if_different ${file} ${CMAKE_BINARY_DIR})
    endforeach()
    foreach(plugin IN LISTS arg_PLUGINS arg_BUILD_ONLY_PLUGINS)
        get_target_property(type ${plugin} QT_PLUGIN_TYPE)
        list(APPEND copies
             COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/${type}
             COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${plugin}> ${CMAKE_BINARY_DIR}/${type})
    endforeach()
    add_custom_target(windows_runtime ALL ${copies} VERBATIM)

    foreach(library IN LISTS arg_LIBRARIES)
        install(FILES $<TARGET_FILE:${library}> DESTINATION ${CMAKE_INSTALL_BINDIR})
    endforeach()
    install(FILES ${compiler_runtime} DESTINATION ${CMAKE_INSTALL_BINDIR})
    foreach(plugin IN LISTS arg_PLUGINS)
        get_target_property(type ${plugin} QT_PLUGIN_TYPE)
        install(FILES $<TARGET_FILE:${plugin}> DESTINATION ${CMAKE_INSTALL_BINDIR}/${type})
    endforeach()
endfunction()
