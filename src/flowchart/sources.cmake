list(APPEND TESSALINE_CORE_SOURCES
  flowchart/Geometry.h flowchart/Geometry.cpp
  flowchart/Statement.h flowchart/Statement.cpp
  flowchart/StatementEditor.h flowchart/StatementEditor.cpp
  flowchart/MemoEx.h flowchart/MemoEx.cpp
  flowchart/Base_Block.h flowchart/Base_Block.cpp flowchart/Block_Tree.cpp flowchart/Base_Block_Font.cpp
  flowchart/Base_Block_Shared.h flowchart/Base_Block_Paint.cpp flowchart/Base_Block_Mouse.cpp
  flowchart/Base_Block_Group.cpp
  flowchart/Base_Block_Editor.cpp flowchart/CodeEditorLink.h flowchart/FlowchartOwner.h
  flowchart/BlockFactory.h flowchart/BlockFactory.cpp
  flowchart/XMLProcessor.h flowchart/XMLProcessor.cpp
  flowchart/Instr_Block.h flowchart/Instr_Block.cpp
  flowchart/FunctionCall_Block.h flowchart/FunctionCall_Block.cpp
  flowchart/InOut_Block.h flowchart/InOut_Block.cpp
  flowchart/MultiInstr_Block.h flowchart/MultiInstr_Block.cpp
  flowchart/Text_Block.h flowchart/Text_Block.cpp
  flowchart/Return_Block.h flowchart/Return_Block.cpp
  flowchart/WhileDo_Block.h flowchart/WhileDo_Block.cpp
  flowchart/RepeatUntil_Block.h flowchart/RepeatUntil_Block.cpp
  flowchart/If_Block.h flowchart/If_Block.cpp
  flowchart/IfElse_Block.h flowchart/IfElse_Block.cpp
  flowchart/ForDo_Block.h flowchart/ForDo_Block.cpp
  flowchart/Case_Block.h flowchart/Case_Block.cpp
  flowchart/Folder_Block.h flowchart/Folder_Block.cpp
  flowchart/Main_Block.h flowchart/Main_Block.cpp
  flowchart/BlockTabSheet.h flowchart/BlockTabSheet.cpp
  flowchart/ZoomView.h flowchart/ZoomView.cpp
  flowchart/Comment.h flowchart/Comment.cpp
)
