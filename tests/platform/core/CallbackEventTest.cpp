// Callbacks (receiver + operation, equality, gone receivers) and events (order, duplicates,
// changes during a raise).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Probe.h"
#include "platform/core/Event.h"

namespace sq::test {
namespace {

// Offers handlers for zero, one and two arguments that write the object's name to the trace, so a
// test can read who was called, with what and in which order. The Other variants share a signature
// with their partners, which lets a test vary the operation alone.
class Listener : public Component {
public:
    void Zero() { Record(Who() + " zero"); }
    void Other() { Record(Who() + " other"); }
    void One(int a) { Record(Who() + " one " + std::to_string(a)); }
    void OtherOne(int a) { Record(Who() + " other one " + std::to_string(a)); }
    void Two(int a, const std::string& b) { Record(Who() + " two " + std::to_string(a) + " " + b); }
    std::string Who() const { return gameObject().name(); }
};

// A receiver that is not a component.
class Plain : public Tracked {
public:
    void Zero() { Record("plain zero"); }
};

TEST_F(CoreTest, CallbacksAreEqualWhenReceiverAndOperationAre) {
    Listener* a = scene().CreateObject("a").AddComponent<Listener>();
    Listener* b = scene().CreateObject("b").AddComponent<Listener>();
    using Cb = Callback<>;
    // Kept in a variable because a lambda is equal only to copies of itself: a second one with the
    // same receiver and the same empty body counts as different.
    const Cb lambda = Cb::Lambda(a, [] {});
    struct Case {
        const char* name;
        Cb left;
        Cb right;
        bool equal;
    };
    const Case cases[] = {
        {"fresh callback, same receiver and operation", Cb::Bind(a, &Listener::Zero), Cb::Bind(a, &Listener::Zero), true},
        {"other operation", Cb::Bind(a, &Listener::Zero), Cb::Bind(a, &Listener::Other), false},
        {"other receiver", Cb::Bind(a, &Listener::Zero), Cb::Bind(b, &Listener::Zero), false},
        {"a lambda and its copy", lambda, lambda, true},
        {"two lambdas on one receiver", lambda, Cb::Lambda(a, [] {}), false},
        {"unset and unset", Cb(), Cb(), true},
        {"unset and set", Cb(), Cb::Bind(a, &Listener::Zero), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.left == c.right, c.equal) << c.name;
        // Compared the other way round too, since equality must not depend on which side is unset
        // or came first.
        EXPECT_EQ(c.right == c.left, c.equal) << c.name;
    }
}

TEST_F(CoreTest, CallbacksTakeZeroOneOrTwoArguments) {
    Listener* a = scene().CreateObject("a").AddComponent<Listener>();
    Callback<>::Bind(a, &Listener::Zero)();
    Callback<int>::Bind(a, &Listener::One)(7);
    Callback<int, const std::string&>::Bind(a, &Listener::Two)(8, "frames");
    Callback<int>::Lambda(a, [](int v) { Record("lambda " + std::to_string(v)); })(9);
    EXPECT_EQ(TakeTrace(), Lines({"a zero", "a one 7", "a two 8 frames", "lambda 9"}));
}

TEST_F(CoreTest, ACallbackToAGoneReceiverIsSkipped) {
    Listener* a = scene().CreateObject("a").AddComponent<Listener>();
    const Callback<int> toA = Callback<int>::Bind(a, &Listener::One);
    // Held by pointer so that the test can end the receiver's life at a chosen moment, without a
    // scene.
    auto plain = std::make_unique<Plain>();
    const Callback<> toPlain = Callback<>::Bind(plain.get(), &Plain::Zero);
    toA(1);
    toPlain();
    EXPECT_TRUE(toA.Alive());
    scene().Destroy(*a);
    toA(2);  // marked: no further calls
    EXPECT_FALSE(toA.Alive());
    StepFrames(1);
    toA(3);  // deleted
    plain.reset();
    toPlain();
    EXPECT_FALSE(toPlain.Alive());
    // The two questions are separate: the bool tells whether a callback was ever bound, Alive
    // whether its receiver can still be called.
    EXPECT_TRUE(static_cast<bool>(toA)) << "still set, only not alive";
    // Of three calls to the listener and two to the plain receiver, only those made while the
    // receiver was alive leave a line.
    EXPECT_EQ(TakeTrace(), Lines({"a one 1", "plain zero"}));
}

TEST_F(CoreTest, AnEventCallsItsSubscribersInOrderAndRemovesTheLaterDuplicate) {
    Listener* a = scene().CreateObject("a").AddComponent<Listener>();
    Listener* b = scene().CreateObject("b").AddComponent<Listener>();
    Event<int> e;
    const auto toA = Callback<int>::Bind(a, &Listener::One);
    const auto toB = Callback<int>::Bind(b, &Listener::One);
    e.Add(toA);
    e.Add(toB);
    e.Add(Callback<int>::Bind(a, &Listener::One));  // the same again: called twice
    e.Raise(1);
    EXPECT_EQ(TakeTrace(), Lines({"a one 1", "b one 1", "a one 1"}));

    e.Remove(Callback<int>::Bind(a, &Listener::One));  // a fresh equal callback removes the later one
    e.Raise(2);
    // The list was a, b, a. Taking out the last match leaves a, b; taking out the first would have
    // left b, a.
    EXPECT_EQ(TakeTrace(), Lines({"a one 2", "b one 2"}));

    // Matches a subscriber in its receiver but not in its operation, so it must not remove b's
    // real subscription.
    e.Remove(Callback<int>::Bind(b, &Listener::OtherOne));  // not subscribed: nothing changes
    e.Remove(Callback<int>::Lambda(a, [](int) {}));
    e.Remove(Callback<int>());
    e.Add(Callback<int>());  // unset: not added
    EXPECT_EQ(e.Count(), 2u);
    e.Raise(3);
    EXPECT_EQ(TakeTrace(), Lines({"a one 3", "b one 3"}));

    e.Remove(toA);
    // Only one subscription of a is left by now, so this second removal finds nothing and must do
    // no harm.
    e.Remove(toA);
    e.Remove(toB);
    EXPECT_EQ(e.Count(), 0u);
    e.Raise(4);
    EXPECT_TRUE(TraceLines().empty());
}

TEST_F(CoreTest, ChangesMadeDuringARaiseApplyFromTheNextRaise) {
    Listener* a = scene().CreateObject("a").AddComponent<Listener>();
    Listener* b = scene().CreateObject("b").AddComponent<Listener>();
    Event<> e;
    const auto toB = Callback<>::Bind(b, &Listener::Zero);
    // The event is captured by reference because the lambda changes it while it is being raised;
    // `e` and `adder` are locals that outlive both raises.
    const auto adder = Callback<>::Lambda(a, [&e, toB] {
        Record("adder");
        e.Add(toB);
    });
    const auto remover = Callback<>::Lambda(a, [&e, &adder] {
        Record("remover");
        e.Remove(adder);
    });
    e.Add(adder);
    e.Add(remover);
    e.Raise();
    // The adder has subscribed b and the remover has dropped the adder, but this raise still runs
    // over the list it began with, so b is not called yet.
    EXPECT_EQ(TakeTrace(), Lines({"adder", "remover"}));
    e.Raise();
    // Now the list is remover, b. The remover's second attempt to drop the adder finds nothing and
    // changes nothing.
    EXPECT_EQ(TakeTrace(), Lines({"remover", "b zero"}));
}

TEST_F(CoreTest, AFailingSubscriberDoesNotStopTheRaise) {
    Listener* a = scene().CreateObject("a").AddComponent<Listener>();
    Event<> e;
    // Subscribed first, so the handler after it runs only if the raise catches the exception and
    // goes on.
    e.Add(Callback<>::Lambda(a, [] { throw MissingReferenceError("camera"); }));
    e.Add(Callback<>::Bind(a, &Listener::Zero));
    e.Raise();
    e.Raise();
    EXPECT_EQ(TakeTrace(), Lines({"a zero", "a zero"}));
    // The subscriber threw in both raises, but the same failure is logged once, with the
    // receiver's type and path.
    EXPECT_EQ(Errors("Listener on '/a': missing reference camera (in callback)"), 1) << LogText();
}

}  // namespace
}  // namespace sq::test
