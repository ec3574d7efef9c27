#pragma once

#include <cstddef>
#include <map>

// A subject and its receivers that know each other: the subject calls every
// receiver in the order they were added; a receiver remembers its subjects so
// it can leave them. Pointers are not owned. UI thread only.
template <typename Param>
class ReceiverImplBase;

template <typename Param>
class ObserverImplBase {
 public:
  virtual void AddReceiver(ReceiverImplBase<Param>* receiver) = 0;
  virtual void RemoveReceiver(ReceiverImplBase<Param>* receiver) = 0;
  virtual int Broadcast(Param param) = 0;
  virtual int Notify(Param param) = 0;
};

template <typename Param>
class ReceiverImplBase {
 public:
  virtual void AddObserver(ObserverImplBase<Param>* observer) = 0;
  virtual void RemoveObserver() = 0;
  virtual int Receive(Param param) = 0;
  virtual int Respond(Param param, ObserverImplBase<Param>* observer) = 0;
};

template <typename Param>
class ObserverImpl : public ObserverImplBase<Param> {
 public:
  // Adding a receiver twice keeps two entries; it is then called twice.
  void AddReceiver(ReceiverImplBase<Param>* receiver) override {
    if (!receiver) return;
    m_receivers[m_nextKey] = receiver;
    receiver->AddObserver(this);
    ++m_nextKey;
  }
  // Erases the first entry that holds the receiver.
  void RemoveReceiver(ReceiverImplBase<Param>* receiver) override {
    if (!receiver) return;
    for (auto it = m_receivers.begin(); it != m_receivers.end(); ++it) {
      if (it->second == receiver) {
        m_receivers.erase(it);
        return;
      }
    }
  }
  int Broadcast(Param param) override {
    ForEach([&](ReceiverImplBase<Param>* receiver) { receiver->Receive(param); });
    return 0;
  }
  int Notify(Param param) override {
    ForEach([&](ReceiverImplBase<Param>* receiver) { receiver->Respond(param, this); });
    return 0;
  }
  virtual ~ObserverImpl() = default;

  std::size_t ReceiverCount() const { return m_receivers.size(); }

 private:
  // Key order; a receiver may leave (or add another) while it is called.
  template <typename Fn>
  void ForEach(Fn fn) {
    for (auto it = m_receivers.begin(); it != m_receivers.end();) {
      const int key = it->first;
      fn(it->second);
      it = m_receivers.upper_bound(key);
    }
  }

  std::map<int, ReceiverImplBase<Param>*> m_receivers;
  int m_nextKey = 0;
};

template <typename Param>
class ReceiverImpl : public ReceiverImplBase<Param> {
 public:
  void AddObserver(ObserverImplBase<Param>* observer) override {
    m_observers[m_nextKey] = observer;
    ++m_nextKey;
  }
  // Leaves every subject it was added to (once per time it was added).
  void RemoveObserver() override {
    const auto observers = std::move(m_observers);
    m_observers.clear();
    for (const auto& [key, observer] : observers)
      if (observer) observer->RemoveReceiver(this);
  }
  int Receive(Param) override { return 0; }
  int Respond(Param, ObserverImplBase<Param>*) override { return 0; }
  // A receiver that dies leaves its subjects, so none keeps a dangling pointer.
  virtual ~ReceiverImpl() { RemoveObserver(); }

 private:
  std::map<int, ObserverImplBase<Param>*> m_observers;
  int m_nextKey = 0;
};
