#pragma once

class TAboutForm;
class TDataTypesForm;
class TDeclarationsForm;
class TEditorForm;
class TExplorerForm;
class TFunctionsForm;
class TMainForm;
class TMemoEditorForm;
class TNavigatorForm;
class TSettingsForm;
class TToolboxForm;

// Creates the program's windows in their order and then applies the window texts of the
// translation file; false when no texts could be loaded at all.
bool CreateApplicationForms();
// Frees every window, the main window last.
void DestroyApplicationForms();
TMainForm *GetMainForm();
TAboutForm *GetAboutForm();
TDataTypesForm *GetDataTypesForm();
TDeclarationsForm *GetDeclarationsForm();
TFunctionsForm *GetFunctionsForm();
TEditorForm *GetEditorForm();
TMemoEditorForm *GetMemoEditorForm();
TToolboxForm *GetToolboxForm();
TSettingsForm *GetSettingsForm();

// The explorer and the navigator: tool windows shown and hidden by the main window's toggles.
TExplorerForm *GetExplorerForm();
TNavigatorForm *GetNavigatorForm();
