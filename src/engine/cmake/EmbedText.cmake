# pairpath_embed_text(<target> <symbol> <file>)
# Builds <file> into <target> and declares `std::string_view <symbol>()` in the generated header
# "embedded/<symbol>.h"; pass the result to Resources::Register to reach it by name.
function(pairpath_embed_text target symbol file)
  get_filename_component(abs ${file} ABSOLUTE)
  set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/embedded)
  set(EMBED_SYMBOL ${symbol})
  set(EMBED_FILE ${abs})
  configure_file(${PAIRPATH_EMBED_TEMPLATE_DIR}/embed_text.cpp.in ${out_dir}/${symbol}.cpp @ONLY)
  configure_file(${PAIRPATH_EMBED_TEMPLATE_DIR}/embed_text.h.in ${out_dir}/embedded/${symbol}.h @ONLY)
  set_source_files_properties(${out_dir}/${symbol}.cpp PROPERTIES OBJECT_DEPENDS ${abs})
  # A compiler cache cannot see the bytes .incbin pulls in, so this one is always compiled.
  add_library(${symbol}_embedded OBJECT ${out_dir}/${symbol}.cpp)
  set_target_properties(${symbol}_embedded PROPERTIES CXX_COMPILER_LAUNCHER "")
  target_compile_options(${symbol}_embedded PRIVATE ${PAIRPATH_NO_LTO})
  target_sources(${target} PRIVATE $<TARGET_OBJECTS:${symbol}_embedded>)
  target_include_directories(${target} PUBLIC ${out_dir})
endfunction()
set(PAIRPATH_EMBED_TEMPLATE_DIR ${CMAKE_CURRENT_LIST_DIR} CACHE INTERNAL "")
