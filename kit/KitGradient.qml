import QtQuick

// A gradient whose stops are `colors`, evenly spaced from 0 to 1.
Gradient {
    id: root

    property var colors: []

    stops: {
        const list = []
        const count = colors.length
        for (let i = 0; i < count; ++i)
            list.push(stopComponent.createObject(root, { position: count > 1 ? i / (count - 1) : 0, color: colors[i] }))
        return list
    }

    readonly property Component stopComponent: Component {
        GradientStop {}
    }
}
