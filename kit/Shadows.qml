pragma Singleton
import QtQuick

// The shadows of the screens by what casts them, so that things of one kind lie at one height.
// A look is its blur radius and vertical offset in points and the opacity of its black, with
// `darkOpacity` where the dark appearance needs a deeper shadow to show at all. Shadows tinted
// with a colour take the look's blur and offset and give their own colour.
QtObject {
    id: root

    // A section card of the main window.
    readonly property var card: ({ blur: 8, offset: 4, opacity: 0.1 })
    // The statistics card, which sits on the darker shortcut column.
    readonly property var statisticsCard: ({ blur: 8, offset: 4, opacity: 0.1, darkOpacity: 0.3 })
    // A box inside a card: lifted as far as a card, a little darker.
    readonly property var box: ({ blur: 8, offset: 4, opacity: 0.15, darkOpacity: 0.25 })
    // A tile or row standing a little above its card.
    readonly property var tile: ({ blur: 4, offset: 2, opacity: 0.1 })
    // A tile under the pointer, lifted as high as a card.
    readonly property var hover: ({ blur: 8, offset: 4, opacity: 0.1 })
    // The statistics tiles, at rest and under the pointer.
    readonly property var statTile: ({ blur: 6, offset: 3, opacity: 0.15, darkOpacity: 0.25 })
    readonly property var statTileHover: ({ blur: 10, offset: 5, opacity: 0.15, darkOpacity: 0.25 })
    // A chip, pill or bar lying almost flat.
    readonly property var chip: ({ blur: 2, offset: 1, opacity: 0.05 })
    // The edge under a key cap or a small badge.
    readonly property var keyCap: ({ blur: 1, offset: 1, opacity: 0.1 })
    // A flat panel of the calendar.
    readonly property var panel: ({ blur: 3, offset: 1, opacity: 0.05 })
    // A capsule button of the onboarding pages.
    readonly property var button: ({ blur: 3, offset: 2, opacity: 0.1 })
    // The coloured glow under a large symbol.
    readonly property var glow: ({ blur: 10, offset: 5, opacity: 0.3 })
    // A choice card of the language picker: wide and faint.
    readonly property var option: ({ blur: 15, offset: 5, opacity: 0.03 })
}
