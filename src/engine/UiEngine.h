#pragma once

// What the host offers the UI program: a registrar of native components by name and the slot for the root
// view.

#include "engine/NativeComponents.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace tavrin::engine {

inline constexpr const char* kAudioPlaybackName = "audio_playback";
inline constexpr const char* kScreenInformationName = "screen_information";
inline constexpr const char* kWindowManagementName = "window_management";

class ComponentRegistrar {
public:
    virtual ~ComponentRegistrar() = default;
    // Null when nothing was registered under that name.
    virtual NativeComponent* component(const QString& name) const = 0;

    template <typename T> T* componentAs(const QString& name) const {
        return dynamic_cast<T*>(component(name));
    }
};

class UiEngine : public ComponentRegistrar {
public:
    // Takes ownership of the root view and embeds it as the window's only content.
    virtual void setRootView(QWidget* root) = 0;
};

struct EntryArguments {
    QStringList arguments;
};

// The UI program's one entry function, resolved by name from data/app.so.
inline constexpr const char* kEntryFunctionName = "tavrin_app_entry";
using EntryFunction = int (*)(const EntryArguments& args, UiEngine& engine);

} // namespace tavrin::engine
