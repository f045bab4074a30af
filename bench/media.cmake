if(TARGET engine_media)
  mirova_bench(bench_media SOURCES ${CMAKE_CURRENT_LIST_DIR}/MediaBench.cpp DEPS engine_media)
endif()
