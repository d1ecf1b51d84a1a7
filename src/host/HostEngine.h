#pragma once

#include "engine/UiEngine.h"

#include <functional>
#include <map>
#include <memory>

namespace tavrin {

// The engine handed to the UI program: owns the registered native components and passes the root view on to
// whoever embeds it.
class HostEngine final : public engine::UiEngine {
public:
    using RootViewSink = std::function<void(QWidget*)>;

    explicit HostEngine(RootViewSink rootViewSink);
    ~HostEngine() override;

    // Replaces any component registered under the same name.
    void registerComponent(const QString& name, std::unique_ptr<engine::NativeComponent> component);

    engine::NativeComponent* component(const QString& name) const override;
    void setRootView(QWidget* root) override;

private:
    RootViewSink m_rootViewSink;
    std::map<QString, std::unique_ptr<engine::NativeComponent>> m_components;
};

} // namespace tavrin
