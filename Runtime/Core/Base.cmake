# Memory manager and allocators, threads and locks, the engine log and strings, and the
# basic containers: one library, because each of them uses the others.
set(_core_base_dir ${CMAKE_CURRENT_SOURCE_DIR})
# The engine's global operator new and delete must be the executable's own: in a tree of
# shared libraries the executable's definitions (the sanitizer's, say) win over a library's,
# so there they are object code linked into every program and library that uses this one.
if(TARNWICK_SHARED_LIBS)
  set(_core_global_new_delete)
else()
  set(_core_global_new_delete ${_core_base_dir}/Memory/GlobalNewDelete.cpp)
endif()
tarnwick_library(ondra_core_base
  SOURCES
    ${_core_base_dir}/Memory/MemoryLabels.cpp
    ${_core_base_dir}/Memory/MemoryManager.cpp
    ${_core_base_dir}/Memory/LowLevelAllocator.cpp
    ${_core_base_dir}/Memory/PointerTable.cpp
    ${_core_base_dir}/Memory/ThreadCounterSlots.cpp
    ${_core_base_dir}/Memory/OndraDefaultAllocator.cpp
    ${_core_base_dir}/Memory/IphoneNewLabelAllocator.cpp
    ${_core_base_dir}/Memory/TlsfPool.cpp
    ${_core_base_dir}/Memory/AddressTable.cpp
    ${_core_base_dir}/Memory/DynamicHeapAllocator.cpp
    ${_core_base_dir}/Memory/StackAllocator.cpp
    ${_core_base_dir}/Memory/TLSAllocator.cpp
    ${_core_base_dir}/Memory/ExternalAllocations.cpp
    ${_core_global_new_delete}
    ${_core_base_dir}/Memory/MemoryPool.cpp
    ${_core_base_dir}/Threads/CurrentThread.cpp
    ${_core_base_dir}/Threads/Mutex.cpp
    ${_core_base_dir}/Threads/Semaphore.cpp
    ${_core_base_dir}/Threads/Thread.cpp
    ${_core_base_dir}/Threads/ThreadedStreamBuffer.cpp
    ${_core_base_dir}/Log/LogMessage.cpp
    ${_core_base_dir}/Log/FormatString.cpp
    ${_core_base_dir}/Log/StringUtilities.cpp
    ${_core_base_dir}/Log/MurmurHash.cpp
    ${_core_base_dir}/Log/InitCallbacks.cpp
    ${_core_base_dir}/Containers/ConstantString.cpp
    ${_core_base_dir}/Containers/IndexFreeList.cpp
    ${_core_base_dir}/Seams/ScriptingBridge.cpp
    ${_core_base_dir}/Modules/CoreBaseModule.cpp
    ${_core_base_dir}/Modules/EngineModule.cpp
  DEPS Threads::Threads tarnwick_service_slot
  PUBLIC_INCLUDE ${PROJECT_SOURCE_DIR}/Runtime)
if(TARNWICK_SHARED_LIBS)
  add_library(ondra_global_new_delete OBJECT ${_core_base_dir}/Memory/GlobalNewDelete.cpp)
  target_include_directories(ondra_global_new_delete PRIVATE
                             $<TARGET_PROPERTY:ondra_core_base,INTERFACE_INCLUDE_DIRECTORIES>)
  target_link_libraries(ondra_core_base INTERFACE $<TARGET_OBJECTS:ondra_global_new_delete>)
endif()
# The heap under the allocators (cmake/ProjectOptions.cmake). Public: the allocators' inline
# paths are compiled into the libraries that call them.
if(TARNWICK_ALLOCATOR_IN_USE STREQUAL "mimalloc")
  target_compile_definitions(ondra_core_base PUBLIC TARNWICK_ALLOCATOR_MIMALLOC=1)
  target_link_libraries(ondra_core_base PUBLIC mimalloc)
endif()

tarnwick_tests(ondra_core_base_tests
  SOURCES
    ${_core_base_dir}/tests/CoreBaseTestEnvironment.cpp
    ${_core_base_dir}/tests/TestLogCapture.cpp
    ${_core_base_dir}/tests/MemoryManagerTests.cpp
    ${_core_base_dir}/tests/ThreadTests.cpp
    ${_core_base_dir}/tests/ThreadedStreamBufferTests.cpp
    ${_core_base_dir}/tests/LogTests.cpp
    ${_core_base_dir}/tests/ContainerTests.cpp
    ${_core_base_dir}/tests/ConstantStringTests.cpp
    ${_core_base_dir}/tests/ServiceSlotTests.cpp
    ${_core_base_dir}/tests/EngineModuleTests.cpp
  # Randomised allocation sweeps, checked against the list of live blocks after each step.
  OPTIMISED_SOURCES ${_core_base_dir}/tests/AllocatorTests.cpp
  DEPS ondra_core_base)
