#pragma once

#include <QFont>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <vector>

#include "runtime/vb/Object.h"

class QMdiArea;

// The base of every screen and dialog: its lifecycle (load, show, QueryUnload and Unload with
// their modes), the walk over its controls, its geometry in twips, its ambient colours and font,
// and key preview.
namespace forms {

class Control;

// Why a form is being unloaded, as QueryUnload receives it.
namespace unloadmode {
inline constexpr int16_t ControlMenu = 0;  // the user closed the window
inline constexpr int16_t Code = 1;         // unload() from code
inline constexpr int16_t AppWindows = 2;   // the session ends
inline constexpr int16_t TaskManager = 3;
inline constexpr int16_t MDIForm = 4;  // the MDI frame is closing
inline constexpr int16_t FormOwner = 5;
}  // namespace unloadmode

class Form : public QWidget, public vb::Object {
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);
    ~Form() override;

    // The form's class name, as TypeName reports it: its Name.
    QString typeName() const override { return name(); }

    QString name() const { return objectName(); }
    void setName(const QString& name) { setObjectName(name); }
    QString caption() const { return windowTitle(); }
    void setCaption(const QString& caption) { setWindowTitle(caption); }
    QString tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }

    // Shown as a child of the MDI workspace (see setMdiWorkspace) rather than as a window of its own.
    bool isMdiChild() const { return mdiChild_; }
    void setMdiChild(bool on) { mdiChild_ = on; }
    // The flags of the sub-window made when the form is first shown in the workspace (Qt's default
    // frame when none are set): a frame given later would be drawn over the first one's buttons.
    void setSubWindowFlags(Qt::WindowFlags flags) { subWindowFlags_ = flags; }
    QMdiSubWindow* subWindow() const { return subWindow_; }

    // Geometry in twips, of the MDI sub-window when the form is shown in one. QWidget's width() and
    // height() are the form's own pixels: a form asks for them as QWidget::width() and
    // QWidget::height(), so that no call mistakes one for the other.
    int left() const;
    int top() const;
    int widthTwips() const;
    int heightTwips() const;
    int width() const = delete;
    int height() const = delete;
    // A maximized or minimized window keeps the place and size its state gives it: the four setters leave
    // it as it is.
    void setLeft(int twips);
    void setTop(int twips);
    void setWidth(int twips);
    void setHeight(int twips);
    // A placement kept from an earlier session (twips), taken where it is sane on the screen of today:
    // its top left inside the workspace (the screen, for a window of its own) and at least the size
    // the form gives itself; otherwise the form keeps its own size. An MDI child takes it when it is
    // shown in the workspace. Either way the window lies inside the workspace (or the screen).
    void restorePlacement(int top, int left, int height, int width);

    // Ambient values for the controls; changing one tells every control (ambientChanged).
    uint32_t backColor() const { return backColor_; }
    void setBackColor(uint32_t ole);
    uint32_t foreColor() const { return foreColor_; }
    void setForeColor(uint32_t ole);
    void setFormFont(const QFont& font);

    // With key preview the form's formKeyDown and formKeyPress see every key of its controls first.
    bool keyPreview() const { return keyPreview_; }
    void setKeyPreview(bool on);

    // ---- Lifecycle ----
    bool isLoaded() const { return loaded_; }
    // Joins the forms collection and runs formLoad, once per load.
    void load();
    // Loads the form if needed and shows it (in the MDI workspace for an MDI child).
    void showForm();
    // Asks queryUnload and formUnload; either may cancel. Returns true when the form was unloaded.
    // An unload asked while the program yields (an event handled inside doEvents or a modal box)
    // is carried out once the program is back in its main event loop, and returns false.
    bool unload(int16_t mode = unloadmode::Code);
    bool isUnloadPending() const { return unloadPending_; }
    // Delete the form (and its sub-window) once it has been unloaded. Off by default.
    void setDestroyOnUnload(bool on) { destroyOnUnload_ = on; }

    // ---- Controls ----
    // Every control of the form in creation order: controls inside containers (frames) included,
    // the inner widgets of a composite control not.
    std::vector<Control*> controls() const;
    // The first control with the name (without regard to case) and, when index >= 0, that index.
    Control* control(const QString& name, int16_t index = -1) const;
    // The members of a control array, ordered by index.
    std::vector<Control*> controlArray(const QString& name) const;
    // Sets the Qt tab order from the controls' TabIndex values.
    void applyTabOrder();
    // Keeps the control along the form's bottom edge, across its whole width at its own height, as a
    // status bar stays whatever the size of the window.
    void alignBottom(QWidget* control);

protected:
    virtual void formLoad() {}
    virtual void formActivate() {}
    virtual void formResize() {}
    virtual void queryUnload(int16_t& cancel, int16_t unloadMode) {}
    virtual void formUnload(int16_t& cancel) {}
    virtual void formKeyDown(int16_t& keyCode, int16_t& shift) {}
    virtual void formKeyPress(int16_t& keyAscii) {}

    // True while unload() is carrying out an unload (the window is being closed by it).
    bool isUnloading() const { return unloading_; }

    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Tab and Shift+Tab go round the form's own tab stops: past the last one the first one follows,
    // never a widget of the frame or of the window around the form.
    bool focusNextPrevChild(bool next) override;

private:
    bool isTabStop(const QWidget* widget) const;
    QWidget* frameWidget() const;
    bool placedByItsState() const;
    QSize designedSize() const;
    QRect placementArea() const;
    void placeWithin(const QRect& area, QSize designed);
    void placeBottomBars();
    void placeWhenRestored();
    void subWindowActivated(QMdiSubWindow* window);
    void activateOnce();
    void tellControls(const QString& ambient);
    void finishUnload();
    // The unload of a form destroyed on unload from its sub-window: both are deleted.
    void leaveWorkspace();

    QString tag_;
    bool mdiChild_ = false;
    Qt::WindowFlags subWindowFlags_;
    bool loaded_ = false;
    bool unloading_ = false;
    bool unloadPending_ = false;
    bool destroyOnUnload_ = false;
    bool keyPreview_ = false;
    // True from the activation that ran formActivate until another window of the program takes the
    // activation, so that each activation runs it once, whoever reports it first.
    bool active_ = false;
    // True while the window is being shown: its activation then runs formActivate once the show is done.
    bool showing_ = false;
    // True when the window was maximized as it was to be placed: it is placed once restored.
    bool placeOnRestore_ = false;
    std::optional<QRect> keptPlacement_;  // pixels
    QSize designedSize_;                  // the outer size the form gave itself before it was shown
    uint32_t backColor_ = 0x8000000Fu;
    uint32_t foreColor_ = 0x80000012u;
    QPointer<QMdiSubWindow> subWindow_;
    std::vector<QPointer<QWidget>> bottomBars_;
};

}  // namespace forms
