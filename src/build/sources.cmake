list(APPEND TESSALINE_CORE_SOURCES
  build/CompilerMessages.h build/CompilerMessages.cpp
  build/MessageMapping.h build/MessageMapping.cpp
  build/BuildCommand.h build/BuildCommand.cpp
  build/BuildSession.h build/BuildSession.cpp
  build/BuildMarks.h build/BuildMarks.cpp
  build/CompilerCheck.h build/CompilerCheck.cpp
  build/LiveCheck.h build/LiveCheck.cpp
  build/CommandLineBuild.h build/CommandLineBuild.cpp build/CommandLineTrace.cpp
  build/TraceLog.h build/TraceLog.cpp build/TraceModel.h build/TraceModel.cpp
  build/TraceRun.h build/TraceRun.cpp build/TraceRunner.h build/TraceRunner.cpp
  build/OutputBacklog.h build/OutputBacklog.cpp
  build/Build_Pane.h build/Build_Pane.cpp
)
