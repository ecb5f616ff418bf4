import QtQuick
import Tarnello

// The add sheet (isEditing false) or the edit sheet (isEditing true) over the window that
// declares it: shown while the view model's matching flag is raised and `canShow` holds (the
// presenter's own condition, such as its list being shown). Any dismissal (Cancel, the close
// button, Escape, the window manager) clears that flag, as the sheet's binding would.
//
// Whenever the sheet goes away a running key recording stops: left on with no editor shown it
// would swallow every key typed in the program and record the keys typed in other programs.
// The rest of the form stays in the view model for the next editor.
//     ShortcutEditSheet { viewModel: root.viewModel; isEditing: false; canShow: listShown }
Sheet {
    id: root

    required property ShortcutViewModel viewModel
    required property bool isEditing
    property bool canShow: true
    readonly property bool requested: isEditing ? viewModel.isEditingShortcut : viewModel.isAddingShortcut
    // The sheet's content, for its presenter and tests.
    readonly property alias editView: editor

    title: LanguageManager.text(isEditing ? "shortcut.edit" : "shortcut.add", LanguageManager.revision)
    presented: canShow && requested
    onDismissed: {
        if (isEditing)
            viewModel.isEditingShortcut = false
        else
            viewModel.isAddingShortcut = false
    }
    onShownChanged: {
        if (!shown && viewModel.isRecordingKeys)
            viewModel.stopRecording()
    }

    ShortcutEditView {
        id: editor
        viewModel: root.viewModel
        isEditing: root.isEditing
        shown: root.shown
        onCloseRequested: root.dismiss()
    }
}
