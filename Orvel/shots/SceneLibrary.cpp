/*
 * Sets up a library for screenshot scenes inside its own folder: settings, a home directory and
 * app bundles written for the scene all live there. The home override points the program's home at
 * that folder for the scene's lifetime. Scenes build apps with sceneApp, give their strings
 * through the engine's map and call open, which waits for background work. The destructor undoes
 * this in reverse order.
 */
#include "Orvel/shots/SceneLibrary.h"

#include "Orvel/state/Background.h"
#include "core/OrvelPaths.h"
#include "core/StringsFiles.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

namespace orvel {

namespace {

// A rounded tile with a pen stroke across it: the icon of the scenes' note-taking app.
void writeIcon(const std::filesystem::path& file) {
    QImage image(64, 64, QImage::Format_ARGB32);
    // Transparent, so only the rounded tile shows and its corners stay clear.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xF5, 0xB8, 0x2E));
    painter.drawRoundedRect(QRectF(4, 4, 56, 56), 13, 13);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(14, 12, 36, 42), 4, 4);
    painter.setPen(QPen(QColor(0x9A, 0x9A, 0x9A), 3, Qt::SolidLine, Qt::RoundCap));
    for (int y : {24, 32, 40})
        painter.drawLine(20, y, 44, y);
    // The painter is ended before the save so that all its drawing is in the image.
    painter.end();
    // Creates Contents/Resources within the bundle, which may not exist yet.
    std::filesystem::create_directories(file.parent_path());
    image.save(QString::fromStdString(file.string()), "PNG");
}

} // namespace

std::vector<SourceString> SceneEngine::loadStrings(const TranslatableApp& app, const SeenLists&) const {
    // Strings come from the map that scenes fill by bundle identifier. An app not in the map has
    // none, and the seen lists are not used.
    const auto found = strings.find(app.bundleIdentifier);
    return found == strings.end() ? std::vector<SourceString>{} : found->second;
}

// Settings are kept under the scene's folder, and the engine takes the settings file's directory.
// The lookup given to preferences answers nothing for any string, and file work runs in place.
SceneLibrary::SceneLibrary()
    : defaults(*DefaultsStore::open(Services::defaultsDomain, folder.path().toStdString() + "/settings")),
      engine(LiveServices{bus, AppPlatform::system(), LiveClock::system(), defaults.fileURL().parent_path()},
             accessibility),
      preferences(defaults, secrets, [](const std::string&) { return std::nullopt; }),
      services{.defaults = defaults,
               .bus = bus,
               .platform = AppPlatform::system(),
               .clock = LiveClock::system(),
               .timers = timers,
               .home = home(),
               .engine = engine,
               .preferences = &preferences,
               .processes = &processes,
               .runFileWork = runInPlace} {
    // Points the program's home at the scene's own until the destructor clears it.
    OrvelPaths::setHomeOverride(home());
}

SceneLibrary::~SceneLibrary() {
    // The library goes first, then its background work is given time to settle, and only then is
    // the home override cleared, so that work still sees the scene's home.
    library.reset();
    waitForWorkers();
    OrvelPaths::setHomeOverride(std::nullopt);
}

std::filesystem::path SceneLibrary::home() const {
    return std::filesystem::path(folder.path().toStdString()) / "home";
}

Library& SceneLibrary::open() {
    // Assigning here replaces any library that an earlier call opened.
    library = std::make_unique<Library>(services);
    // Returns only once background work has settled or the wait has timed out.
    waitForWorkers();
    return *library;
}

void SceneLibrary::waitForWorkers() {
    QElapsedTimer timer;
    timer.start();
    // Events are processed in slices of up to 10 ms so that work posted to this thread can finish.
    // After 10 seconds it returns whether settled or not.
    while (!backgroundSettled() && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

TranslatableApp sceneApp(const std::filesystem::path& folder, const std::string& identifier,
                         const std::string& name, bool icon) {
    TranslatableApp app;
    // Identifier "org.orvel.sample.jotter" gives <folder>/org.orvel.sample.jotter.app, holding
    // Contents/Info.plist and, with an icon, Contents/Resources/Icon.png.
    app.bundleURL = folder / (identifier + ".app");
    app.bundleIdentifier = identifier;
    app.name = name;
    app.sourceLanguage = "en";
    app.version = "1.0";
    std::map<std::string, std::string> info{{"CFBundleIdentifier", identifier}};
    if (icon) {
        info["CFBundleIconFile"] = "Icon.png";
        writeIcon(app.bundleURL / "Contents" / "Resources" / "Icon.png");
    }
    std::string plist = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    // The map orders its keys, so CFBundleIconFile is written before CFBundleIdentifier.
    for (const auto& [key, value] : info)
        plist += "\t<key>" + key + "</key>\n\t<string>" + value + "</string>\n";
    plist += "</dict>\n</plist>\n";
    // Without an icon nothing has made Contents yet, and the plist is written into it.
    std::filesystem::create_directories(app.bundleURL / "Contents");
    StringsFiles::writeAtomically(plist, app.bundleURL / "Contents" / "Info.plist");
    return app;
}

} // namespace orvel
