/*
 * Counts the contact callbacks its object gets and logs enters, exits and hits by the other
 * object's name; stays are only counted, and the latest collision is kept whole.
 */
#include "PhysicsFixture.h"
#include "engine/physics/Collider.h"

CA_REGISTER_COMPONENT(ContactSpy)

void ContactSpy::DeclareSchema(ca::SchemaBuilder<ContactSpy>&) {}

void ContactSpy::OnTriggerEnter(ca::Collider& other) {
  ++enters;
  log.push_back("enter:" + other.gameObject().name);
}

void ContactSpy::OnTriggerStay(ca::Collider&) { ++stays; }

void ContactSpy::OnTriggerExit(ca::Collider& other) {
  ++exits;
  log.push_back("exit:" + other.gameObject().name);
}

void ContactSpy::OnCollisionEnter(const ca::Collision& c) {
  ++collisions;
  log.push_back("hit:" + c.gameObject->name);
  lastCollision = c;
}
