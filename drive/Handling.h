#pragma once

namespace ca {

// How a behaviour type makes a car drive. Grip values multiply the wheels'
// own friction; assists act on the body. Units in the comments.
struct Handling {
  float frontGrip = 1;            // x wheel friction
  float rearGrip = 1;
  float frontSlide = 1;           // x the wheels' grip share left while sliding
  float rearSlide = 1;
  float handbrakeRearGrip = 1;    // rear grip multiplier while the handbrake is held
  float steerLimitAtTopSpeed = 1; // share of the steering lock left at top speed
  float steerSpeed = 200;         // degrees per second the front wheels turn
  float counterSteer = 0;         // 0..1: the front wheels follow a sliding rear
  float yawDamping = 0;           // 0..: resists spinning (per second, scaled by inertia)
  float maxSlipAngle = 0;         // degrees the body may slide from its travel before it is turned back; 0 no limit
  float downforce = 0;            // newtons per (m/s)^2
  float tractionControl = 0;      // 0..1: cut of drive torque while driven wheels spin
  bool antiLockBrakes = false;
  float rollStiffness = 0;        // 0..1: tyre forces act this share of the way up to the centre of mass
  float torque = 1;               // x engine torque
  bool airControl = false;        // steering turns the car in the air
  bool selfRighting = false;      // a car on its side or roof turns itself back
};

}  // namespace ca
