# src/layers.txt, read once for the whole build:
#   SORIVAN_LAYERS                 the folders of src/, lowest first
#   SORIVAN_LAYER_LIBRARY_<folder> the library the folder's code goes into
#   SORIVAN_LAYER_REACH_<folder>   the folders it may include from, itself too
set(layers_file ${PROJECT_SOURCE_DIR}/src/layers.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${layers_file})
file(STRINGS ${layers_file} layer_lines REGEX "^[a-z]")
set(SORIVAN_LAYERS)
foreach(line IN LISTS layer_lines)
    string(REGEX MATCHALL "[a-z_]+" words "${line}")
    list(POP_FRONT words folder library)
    list(APPEND SORIVAN_LAYERS ${folder})
    set(SORIVAN_LAYER_LIBRARY_${folder} sorivan_${library})
    set(reach ${folder})
    foreach(lower IN LISTS words)
        list(APPEND reach ${SORIVAN_LAYER_REACH_${lower}})
    endforeach()
    list(REMOVE_DUPLICATES reach)
    set(SORIVAN_LAYER_REACH_${folder} ${reach})
endforeach()
unset(layer_lines)
unset(layers_file)
