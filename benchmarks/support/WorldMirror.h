#pragma once

#include <box2d/box2d.h>

#include <cstring>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// The physics floor of the game-field benchmark: Box2D stepping, alone, a world that holds what the
// game's world holds. follow() makes the floor world the same as the source world at that moment,
// outside any timing: every body of the source has its copy here (type, transform, velocities,
// damping, gravity scale, the flags, the awake state, the mass), with copies of its fixtures (shape,
// density, friction, restitution, sensor flag, filter), and every joint its copy (revolute, prismatic,
// distance, weld, wheel and mouse joints, motors and targets included); bodies and joints the source no
// longer has go. What the game does to its bodies between its steps (velocities, transforms, types,
// new shapes) therefore reaches the floor before its next step, and the floor's step has the same
// bodies, proxies and contacts to work on as the game's. It has no contact listener and no game
// around it: that is the game's own cost.
//
// Bodies are matched by their address in the source world. An address that Box2D hands to a new body
// after an old one was destroyed is followed as the same body changing type, place and shapes, which
// leaves the floor world as it must be (only the contacts of the old body live on, for one step).
class WorldMirror {
 public:
  explicit WorldMirror(const b2Vec2& gravity = b2Vec2(0.0f, 0.0f)) : m_world(new b2World(gravity)) {}
  WorldMirror(const WorldMirror&) = delete;
  WorldMirror& operator=(const WorldMirror&) = delete;

  b2World& world() { return *m_world; }

  // Reads the source (Box2D offers most of it only through non-const accessors; nothing is changed).
  void follow(b2World& source) {
    m_world->SetGravity(source.GetGravity());
    m_world->SetAllowSleeping(source.GetAllowSleeping());
    m_world->SetWarmStarting(source.GetWarmStarting());
    m_world->SetContinuousPhysics(source.GetContinuousPhysics());
    m_world->SetSubStepping(source.GetSubStepping());

    // New bodies are made oldest first, so that the floor's body list runs in the source's order.
    m_seen.clear();
    m_fresh.clear();
    for (b2Body* body = source.GetBodyList(); body != nullptr; body = body->GetNext()) {
      m_seen.insert(body);
      auto known = m_bodies.find(body);
      if (known == m_bodies.end()) {
        m_fresh.push_back(body);
      } else {
        update(*body, *known->second);
      }
    }
    for (auto entry = m_bodies.begin(); entry != m_bodies.end();) {
      if (m_seen.count(entry->first) != 0) {
        ++entry;
        continue;
      }
      forgetJointsOf(entry->second);
      m_world->DestroyBody(entry->second);
      entry = m_bodies.erase(entry);
    }
    for (auto body = m_fresh.rbegin(); body != m_fresh.rend(); ++body) m_bodies[*body] = copy(**body);
    m_bodiesMade += static_cast<long>(m_fresh.size());

    followJoints(source);
  }

  void step(float dt, int velocityIterations, int positionIterations) {
    m_world->Step(dt, velocityIterations, positionIterations);
  }

  // Joints of kinds the floor does not copy (there should be none).
  int unmirroredJoints() const { return m_unmirroredJoints; }
  // Bodies the source world has held at some follow, each counted once (an address reused counts once
  // more only when the old body was gone at a follow in between).
  long bodiesMade() const { return m_bodiesMade; }

 private:
  struct JointCopy {
    b2Joint* joint;
    b2Body* bodyA;  // the floor's
    b2Body* bodyB;
  };

  static b2BodyDef definitionOf(b2Body& body) {
    b2BodyDef definition;
    definition.type = body.GetType();
    definition.position = body.GetPosition();
    definition.angle = body.GetAngle();
    definition.linearVelocity = body.GetLinearVelocity();
    definition.angularVelocity = body.GetAngularVelocity();
    definition.linearDamping = body.GetLinearDamping();
    definition.angularDamping = body.GetAngularDamping();
    definition.allowSleep = body.IsSleepingAllowed();
    definition.awake = body.IsAwake();
    definition.fixedRotation = body.IsFixedRotation();
    definition.bullet = body.IsBullet();
    definition.enabled = body.IsEnabled();
    definition.gravityScale = body.GetGravityScale();
    return definition;
  }

  b2Body* copy(b2Body& source) {
    const b2BodyDef definition = definitionOf(source);
    b2Body* made = m_world->CreateBody(&definition);
    copyFixtures(source, *made);
    return made;
  }

  static void copyFixtures(b2Body& source, b2Body& into) {
    // Box2D prepends fixtures: made from the last to the first, they keep the source's order.
    std::vector<b2Fixture*> fixtures;
    for (b2Fixture* fixture = source.GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext()) {
      fixtures.push_back(fixture);
    }
    for (auto fixture = fixtures.rbegin(); fixture != fixtures.rend(); ++fixture) {
      b2FixtureDef definition;
      definition.shape = (*fixture)->GetShape();
      definition.density = (*fixture)->GetDensity();
      definition.friction = (*fixture)->GetFriction();
      definition.restitution = (*fixture)->GetRestitution();
      definition.restitutionThreshold = (*fixture)->GetRestitutionThreshold();
      definition.isSensor = (*fixture)->IsSensor();
      definition.filter = (*fixture)->GetFilterData();
      into.CreateFixture(&definition);
    }
    copyMass(source, into);
  }

  static void copyMass(b2Body& source, b2Body& into) {
    if (source.GetType() != b2_dynamicBody) return;
    b2MassData wanted;
    b2MassData held;
    source.GetMassData(&wanted);
    into.GetMassData(&held);
    if (wanted.mass != held.mass || wanted.I != held.I || wanted.center.x != held.center.x ||
        wanted.center.y != held.center.y) {
      into.SetMassData(&wanted);
    }
  }

  static bool sameShape(const b2Shape& a, const b2Shape& b) {
    if (a.GetType() != b.GetType() || a.m_radius != b.m_radius) return false;
    switch (a.GetType()) {
      case b2Shape::e_circle:
        return static_cast<const b2CircleShape&>(a).m_p == static_cast<const b2CircleShape&>(b).m_p;
      case b2Shape::e_polygon: {
        const auto& p = static_cast<const b2PolygonShape&>(a);
        const auto& q = static_cast<const b2PolygonShape&>(b);
        return p.m_count == q.m_count && std::memcmp(p.m_vertices, q.m_vertices, sizeof(b2Vec2) * p.m_count) == 0;
      }
      case b2Shape::e_edge: {
        const auto& p = static_cast<const b2EdgeShape&>(a);
        const auto& q = static_cast<const b2EdgeShape&>(b);
        return p.m_vertex1 == q.m_vertex1 && p.m_vertex2 == q.m_vertex2 && p.m_oneSided == q.m_oneSided;
      }
      case b2Shape::e_chain: {
        const auto& p = static_cast<const b2ChainShape&>(a);
        const auto& q = static_cast<const b2ChainShape&>(b);
        return p.m_count == q.m_count && std::memcmp(p.m_vertices, q.m_vertices, sizeof(b2Vec2) * p.m_count) == 0;
      }
      default:
        return false;
    }
  }

  // The fixtures in place when their shapes are the same, else all of them made again.
  static void updateFixtures(b2Body& source, b2Body& into) {
    b2Fixture* mine = into.GetFixtureList();
    bool same = true;
    for (b2Fixture* theirs = source.GetFixtureList(); theirs != nullptr; theirs = theirs->GetNext()) {
      if (mine == nullptr || !sameShape(*theirs->GetShape(), *mine->GetShape())) {
        same = false;
        break;
      }
      mine = mine->GetNext();
    }
    if (!same || mine != nullptr) {
      while (b2Fixture* fixture = into.GetFixtureList()) into.DestroyFixture(fixture);
      copyFixtures(source, into);
      return;
    }
    mine = into.GetFixtureList();
    bool massChanged = false;
    for (b2Fixture* theirs = source.GetFixtureList(); theirs != nullptr; theirs = theirs->GetNext()) {
      if (mine->IsSensor() != theirs->IsSensor()) mine->SetSensor(theirs->IsSensor());
      if (mine->GetFriction() != theirs->GetFriction()) mine->SetFriction(theirs->GetFriction());
      if (mine->GetRestitution() != theirs->GetRestitution()) mine->SetRestitution(theirs->GetRestitution());
      if (mine->GetDensity() != theirs->GetDensity()) {
        mine->SetDensity(theirs->GetDensity());
        massChanged = true;
      }
      const b2Filter& wanted = theirs->GetFilterData();
      const b2Filter& held = mine->GetFilterData();
      if (wanted.categoryBits != held.categoryBits || wanted.maskBits != held.maskBits ||
          wanted.groupIndex != held.groupIndex) {
        mine->SetFilterData(wanted);
      }
      mine = mine->GetNext();
    }
    if (massChanged) into.ResetMassData();
    copyMass(source, into);
  }

  static void update(b2Body& source, b2Body& into) {
    if (into.GetType() != source.GetType()) into.SetType(source.GetType());
    // Before the mass: a body that turns has to have rotational inertia (an address reused by a body of
    // fixed rotation would hand its zero inertia to one that turns).
    if (into.IsFixedRotation() != source.IsFixedRotation()) into.SetFixedRotation(source.IsFixedRotation());
    updateFixtures(source, into);
    if (into.IsEnabled() != source.IsEnabled()) into.SetEnabled(source.IsEnabled());
    if (!(into.GetPosition() == source.GetPosition()) || into.GetAngle() != source.GetAngle()) {
      into.SetTransform(source.GetPosition(), source.GetAngle());
    }
    if (into.IsBullet() != source.IsBullet()) into.SetBullet(source.IsBullet());
    if (into.IsSleepingAllowed() != source.IsSleepingAllowed()) into.SetSleepingAllowed(source.IsSleepingAllowed());
    if (into.GetGravityScale() != source.GetGravityScale()) into.SetGravityScale(source.GetGravityScale());
    if (into.GetLinearDamping() != source.GetLinearDamping()) into.SetLinearDamping(source.GetLinearDamping());
    if (into.GetAngularDamping() != source.GetAngularDamping()) into.SetAngularDamping(source.GetAngularDamping());
    // Velocities before the awake state: a velocity wakes a body, and putting one to sleep clears them.
    if (!(into.GetLinearVelocity() == source.GetLinearVelocity())) into.SetLinearVelocity(source.GetLinearVelocity());
    if (into.GetAngularVelocity() != source.GetAngularVelocity()) {
      into.SetAngularVelocity(source.GetAngularVelocity());
    }
    // Only on a change: waking an awake body would restart its time towards sleep.
    if (into.IsAwake() != source.IsAwake()) into.SetAwake(source.IsAwake());
  }

  void forgetJointsOf(b2Body* floorBody) {
    for (b2JointEdge* edge = floorBody->GetJointList(); edge != nullptr; edge = edge->next) {
      for (auto entry = m_joints.begin(); entry != m_joints.end(); ++entry) {
        if (entry->second.joint == edge->joint) {
          m_joints.erase(entry);
          break;
        }
      }
    }
  }

  b2Body* floorBodyOf(b2Body* source) const {
    const auto found = m_bodies.find(source);
    return found != m_bodies.end() ? found->second : nullptr;
  }

  static void fill(b2JointDef& definition, b2Joint& source, b2Body* a, b2Body* b) {
    definition.bodyA = a;
    definition.bodyB = b;
    definition.collideConnected = source.GetCollideConnected();
  }

  // A copy of the joint between the floor's bodies, or null for a kind the floor does not copy.
  b2Joint* copyJoint(b2Joint& source, b2Body* a, b2Body* b) {
    switch (source.GetType()) {
      case e_revoluteJoint: {
        auto& joint = static_cast<b2RevoluteJoint&>(source);
        b2RevoluteJointDef definition;
        fill(definition, source, a, b);
        definition.localAnchorA = joint.GetLocalAnchorA();
        definition.localAnchorB = joint.GetLocalAnchorB();
        definition.referenceAngle = joint.GetReferenceAngle();
        definition.enableLimit = joint.IsLimitEnabled();
        definition.lowerAngle = joint.GetLowerLimit();
        definition.upperAngle = joint.GetUpperLimit();
        definition.enableMotor = joint.IsMotorEnabled();
        definition.motorSpeed = joint.GetMotorSpeed();
        definition.maxMotorTorque = joint.GetMaxMotorTorque();
        return m_world->CreateJoint(&definition);
      }
      case e_prismaticJoint: {
        auto& joint = static_cast<b2PrismaticJoint&>(source);
        b2PrismaticJointDef definition;
        fill(definition, source, a, b);
        definition.localAnchorA = joint.GetLocalAnchorA();
        definition.localAnchorB = joint.GetLocalAnchorB();
        definition.localAxisA = joint.GetLocalAxisA();
        definition.referenceAngle = joint.GetReferenceAngle();
        definition.enableLimit = joint.IsLimitEnabled();
        definition.lowerTranslation = joint.GetLowerLimit();
        definition.upperTranslation = joint.GetUpperLimit();
        definition.enableMotor = joint.IsMotorEnabled();
        definition.motorSpeed = joint.GetMotorSpeed();
        definition.maxMotorForce = joint.GetMaxMotorForce();
        return m_world->CreateJoint(&definition);
      }
      case e_distanceJoint: {
        auto& joint = static_cast<b2DistanceJoint&>(source);
        b2DistanceJointDef definition;
        fill(definition, source, a, b);
        definition.localAnchorA = joint.GetLocalAnchorA();
        definition.localAnchorB = joint.GetLocalAnchorB();
        definition.length = joint.GetLength();
        definition.minLength = joint.GetMinLength();
        definition.maxLength = joint.GetMaxLength();
        definition.stiffness = joint.GetStiffness();
        definition.damping = joint.GetDamping();
        return m_world->CreateJoint(&definition);
      }
      case e_weldJoint: {
        auto& joint = static_cast<b2WeldJoint&>(source);
        b2WeldJointDef definition;
        fill(definition, source, a, b);
        definition.localAnchorA = joint.GetLocalAnchorA();
        definition.localAnchorB = joint.GetLocalAnchorB();
        definition.referenceAngle = joint.GetReferenceAngle();
        definition.stiffness = joint.GetStiffness();
        definition.damping = joint.GetDamping();
        return m_world->CreateJoint(&definition);
      }
      case e_wheelJoint: {
        auto& joint = static_cast<b2WheelJoint&>(source);
        b2WheelJointDef definition;
        fill(definition, source, a, b);
        definition.localAnchorA = joint.GetLocalAnchorA();
        definition.localAnchorB = joint.GetLocalAnchorB();
        definition.localAxisA = joint.GetLocalAxisA();
        definition.enableLimit = joint.IsLimitEnabled();
        definition.lowerTranslation = joint.GetLowerLimit();
        definition.upperTranslation = joint.GetUpperLimit();
        definition.enableMotor = joint.IsMotorEnabled();
        definition.motorSpeed = joint.GetMotorSpeed();
        definition.maxMotorTorque = joint.GetMaxMotorTorque();
        definition.stiffness = joint.GetStiffness();
        definition.damping = joint.GetDamping();
        return m_world->CreateJoint(&definition);
      }
      case e_mouseJoint: {
        auto& joint = static_cast<b2MouseJoint&>(source);
        b2MouseJointDef definition;
        fill(definition, source, a, b);
        definition.target = joint.GetTarget();
        definition.maxForce = joint.GetMaxForce();
        definition.stiffness = joint.GetStiffness();
        definition.damping = joint.GetDamping();
        return m_world->CreateJoint(&definition);
      }
      default:
        return nullptr;
    }
  }

  // What the game changes on its joints between steps: motors and targets.
  static void updateJoint(b2Joint& source, b2Joint& into) {
    if (source.GetType() == e_revoluteJoint) {
      auto& theirs = static_cast<b2RevoluteJoint&>(source);
      auto& mine = static_cast<b2RevoluteJoint&>(into);
      if (mine.IsMotorEnabled() != theirs.IsMotorEnabled()) mine.EnableMotor(theirs.IsMotorEnabled());
      if (mine.GetMotorSpeed() != theirs.GetMotorSpeed()) mine.SetMotorSpeed(theirs.GetMotorSpeed());
      if (mine.GetMaxMotorTorque() != theirs.GetMaxMotorTorque()) mine.SetMaxMotorTorque(theirs.GetMaxMotorTorque());
      if (mine.IsLimitEnabled() != theirs.IsLimitEnabled()) mine.EnableLimit(theirs.IsLimitEnabled());
    } else if (source.GetType() == e_mouseJoint) {
      auto& theirs = static_cast<b2MouseJoint&>(source);
      auto& mine = static_cast<b2MouseJoint&>(into);
      if (!(mine.GetTarget() == theirs.GetTarget())) mine.SetTarget(theirs.GetTarget());
      if (mine.GetMaxForce() != theirs.GetMaxForce()) mine.SetMaxForce(theirs.GetMaxForce());
    }
  }

  void followJoints(b2World& source) {
    m_seenJoints.clear();
    m_unmirroredJoints = 0;
    std::vector<b2Joint*> fresh;
    for (b2Joint* joint = source.GetJointList(); joint != nullptr; joint = joint->GetNext()) {
      m_seenJoints.insert(joint);
      b2Body* a = floorBodyOf(joint->GetBodyA());
      b2Body* b = floorBodyOf(joint->GetBodyB());
      auto known = m_joints.find(joint);
      if (known != m_joints.end() && known->second.bodyA == a && known->second.bodyB == b &&
          known->second.joint->GetType() == joint->GetType()) {
        updateJoint(*joint, *known->second.joint);
        continue;
      }
      if (known != m_joints.end()) {
        m_world->DestroyJoint(known->second.joint);
        m_joints.erase(known);
      }
      fresh.push_back(joint);
    }
    for (auto entry = m_joints.begin(); entry != m_joints.end();) {
      if (m_seenJoints.count(entry->first) != 0) {
        ++entry;
        continue;
      }
      m_world->DestroyJoint(entry->second.joint);
      entry = m_joints.erase(entry);
    }
    for (auto joint = fresh.rbegin(); joint != fresh.rend(); ++joint) {
      b2Body* a = floorBodyOf((*joint)->GetBodyA());
      b2Body* b = floorBodyOf((*joint)->GetBodyB());
      b2Joint* made = a != nullptr && b != nullptr ? copyJoint(**joint, a, b) : nullptr;
      if (made == nullptr) {
        ++m_unmirroredJoints;
        continue;
      }
      m_joints[*joint] = JointCopy{made, a, b};
    }
  }

  std::unique_ptr<b2World> m_world;
  std::unordered_map<b2Body*, b2Body*> m_bodies;  // source body -> the floor's copy
  std::unordered_map<b2Joint*, JointCopy> m_joints;
  std::unordered_set<b2Body*> m_seen;
  std::unordered_set<b2Joint*> m_seenJoints;
  std::vector<b2Body*> m_fresh;
  int m_unmirroredJoints = 0;
  long m_bodiesMade = 0;
};
