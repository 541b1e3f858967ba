/*
 * The accessors read through gameObject_, which is null until a game object adopts the component,
 * so constructors must not call them.
 */
#include "engine/object/Component.h"

#include "engine/object/GameObject.h"

namespace ca {

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }

bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

const std::string& Component::name() const { return gameObject_->name; }

}  // namespace ca
