#pragma once
// The create-once box of a view: it keeps one object across the view's updates. Users read and
// write `stored` directly; reading or writing it notifies nobody. Whoever replaces the object
// raises `generation`, which is observed, so everything that read the box looks again. The
// box owns its object and releases it when it goes. UI thread.
#include <memory>

#include <QObject>

namespace quendal {

class OnceBox : public QObject {
    Q_OBJECT
    Q_PROPERTY(int generation READ generation WRITE setGeneration NOTIFY generationChanged)
public:
    using QObject::QObject;
    int generation() const { return m_generation; }
    void setGeneration(int generation)
    {
        if (generation == m_generation)
            return;
        m_generation = generation;
        emit generationChanged();
    }

signals:
    void generationChanged();

private:
    int m_generation = 0;
};

template <class T>
class Once final : public OnceBox {
public:
    using OnceBox::OnceBox;
    std::unique_ptr<T> stored;
};

} // namespace quendal
