#pragma once

class QQmlEngine;

// Takes the network away from a QML engine: every request its network access manager gets is
// refused at once, without a connection. The screens draw texts from string tables that a user
// or a packager may edit, and a text Qt takes for rich text loads the images it names, so an
// engine that could fetch would let a table reach out to any address. Local files and the
// program's own resources do not go through the manager and load as before. Install it before
// the engine loads anything.
namespace QmlNetworkGuard {

void install(QQmlEngine &engine);

} // namespace QmlNetworkGuard
