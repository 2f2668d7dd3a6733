#pragma once
// The toolkit's own texts (file and print dialogs, standard buttons, the context menu of an edit box) in
// Brazilian Portuguese, from the translations installed with Qt.

/// Loads the toolkit's Brazilian-Portuguese translations into the application; false when they are not installed.
bool InstalarTraducoes();
