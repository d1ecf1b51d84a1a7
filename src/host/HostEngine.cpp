/*
 * Keeps native components in a map by name and forwards the root view to the sink given at
 * construction. Lookups lend out pointers that stay valid until the same name is registered again
 * or the engine is destroyed.
 */
#include "host/HostEngine.h"

namespace tavrin {

HostEngine::HostEngine(RootViewSink rootViewSink)
    : m_rootViewSink(std::move(rootViewSink)) {}

HostEngine::~HostEngine() = default;

void HostEngine::registerComponent(const QString& name, std::unique_ptr<engine::NativeComponent> component) {
    m_components[name] = std::move(component);
}

engine::NativeComponent* HostEngine::component(const QString& name) const {
    const auto found = m_components.find(name);
    return found == m_components.end() ? nullptr : found->second.get();
}

void HostEngine::setRootView(QWidget* root) {
    m_rootViewSink(root);
}

} // namespace tavrin
