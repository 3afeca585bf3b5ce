/*
 * Builds the main window's widget tree by hand and leaves its parts in the public members of
 * Ui::MainWindow. setupUi makes the central widget and its nested layouts, calls setupLeftBar and
 * setupStatusBar to fill in the two bars, then sets the texts and connects slots by name. The
 * order matters, because each bar adds itself to a layout that setupUi must have created before.
 * The helpers at the top turn a picture name into style sheet rules, which find their button
 * through its object name. Two layouts, gridLayout and m_AlgorithmsWidgetLayout, are left empty
 * here for the window to fill.
 */
#include "main_window_form.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMetaObject>
#include <QPushButton>
#include <QSlider>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace Ui {
namespace {

// The trailing slash is part of the value, since callers append a folder or file name directly.
const QString kImages = QStringLiteral(":/res/tarnwick/Images/");

// The pictures of one button: normal, hover, pressed and (when not empty) disabled.
struct SButtonPictures {
  // The order of the fields matters, because the sets are built by position in braces.
  QString normal, hover, pressed, disabled;
};

// Builds the paths from the naming scheme: "LeftToolBar" and "share" give
// ":/res/tarnwick/Images/LeftToolBar/share_default.png" and its siblings. The optional last
// argument replaces the disabled picture and is a complete file name in the same folder, extension
// included, not a stem like the name before it.
SButtonPictures pictureSet(const QString& folder, const QString& name,
                           const QString& disabled = QString()) {
  const QString base = kImages + folder + '/' + name;
  return {base + "_default.png", base + "_hover.png", base + "_pressed.png",
          disabled.isEmpty() ? base + "_disabled.png" : kImages + folder + '/' + disabled};
}

// The rules select by object name, so the name given here must be the one set on the button, or no
// picture appears. A pressed button is normally under the mouse as well, and of two matching rules
// of equal weight the later one wins, so the pressed rule has to follow the hover rule.
QString buttonStyle(const QString& name, const SButtonPictures& p) {
  QString style = QStringLiteral(
                      "QPushButton#%1{border:none;background-image:url(%2);}"
                      "QPushButton#%1:hover{background-image:url(%3);}"
                      "QPushButton#%1:pressed{background-image:url(%4);}")
                      .arg(name, p.normal, p.hover, p.pressed);
  // Without this test an empty path would end up in a url() rule. The drag button relies on it: it
  // has no disabled picture and keeps its normal one.
  if (!p.disabled.isEmpty())
    style += QStringLiteral("QPushButton#%1:disabled{background-image:url(%2);}").arg(name, p.disabled);
  return style;
}

// A picture button without text or keyboard focus, fixed at its size.
QPushButton* pictureButton(QWidget* parent, const QString& name, int width, int height,
                           const SButtonPictures& pictures, bool focus = false) {
  auto* button = new QPushButton(parent);
  button->setObjectName(name);
  button->setFixedSize(width, height);
  // With focus set to true the button keeps the policy that QPushButton starts with.
  if (!focus) button->setFocusPolicy(Qt::NoFocus);
  button->setStyleSheet(buttonStyle(name, pictures));
  return button;
}

void setMargins(QLayout* layout, int left, int top, int right, int bottom) {
  // -1 keeps the style's margin on that side.
  const QMargins current = layout->contentsMargins();
  // The margins are read once and then fixed, so a later change of style no longer affects them.
  // Qt reports 0 for a layout that has no parent yet, so -1 comes out as 0 for the nested rows;
  // only a layout built on a widget, such as the status bar's own, gets the style's value.
  layout->setContentsMargins(left < 0 ? current.left() : left, top < 0 ? current.top() : top,
                             right < 0 ? current.right() : right, bottom < 0 ? current.bottom() : bottom);
}

// %1 is the zoom folder and %2 the image root, because the two disabled pictures lie in another
// folder than the rest. As with the buttons, the pressed rule must stay after the hover rule.
QString sliderStyle() {
  const QString zoom = kImages + "StatusBar/Zoom/";
  return QStringLiteral(
             "QSlider::handle:horizontal{height:15px;width:12px;border:none;margin:0px 0;"
             "background-image:url(%1slider_default.png);}"
             "QSlider::handle:horizontal:hover{background-image:url(%1slider_hover.png);}"
             "QSlider::handle:horizontal:pressed{background-image:url(%1slider_pressed.png);}"
             "QSlider::handle:horizontal:disabled{background-image:url(%2Algorightm/handle_disbled.png);}"
             "QSlider::groove:horizontal{height:15px;border:none;background-image:url(%1slider_back.png);}"
             "QSlider::groove:horizontal:disabled{background-image:url(%2Algorightm/sliderback_disabled.png);}")
      .arg(zoom, kImages);
}

}  // namespace

// Call it once per window, before anything uses the members, which are null until then. Qt's
// parent and child ownership deletes the widgets, so the pointers here own nothing.
void MainWindow::setupUi(QMainWindow* window) {
  // A name that the caller has already set is kept.
  if (window->objectName().isEmpty()) window->setObjectName(QStringLiteral("MainWindow"));
  window->resize(1125, 675);
  window->setMinimumSize(1100, 675);
  window->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
  QFont font(QStringLiteral("Lucida Grande"));
  font.setStyleStrategy(QFont::PreferAntialias);
  window->setFont(font);
  window->setWindowIcon(QIcon(kImages + "Other/logo.ico"));

  m_pCentralWidget = new QWidget(window);
  m_pCentralWidget->setObjectName(QStringLiteral("m_pCentralWidget"));
  QFont centralFont(QStringLiteral("Lucida Grande"), 12);
  centralFont.setStyleStrategy(QFont::PreferAntialias);
  m_pCentralWidget->setFont(centralFont);

  // Constructed on the central widget, this is its top-level layout. It stacks two rows:
  // horizontalLayout with the bar, image area and panel column, and below it the status bar.
  verticalLayout_4 = new QVBoxLayout(m_pCentralWidget);
  verticalLayout_4->setObjectName(QStringLiteral("verticalLayout_4"));
  verticalLayout_4->setSpacing(0);
  verticalLayout_4->setContentsMargins(0, 0, 0, 0);

  horizontalLayout = new QHBoxLayout();
  horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
  horizontalLayout->setSpacing(0);
  // Runs before the other columns are added, because the order of adding is the order from left to
  // right. It needs horizontalLayout to exist.
  setupLeftBar(m_pCentralWidget);

  verticalLayout = new QVBoxLayout();
  verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
  verticalLayout->setSpacing(0);
  m_horizontalLayout = new QHBoxLayout();
  m_horizontalLayout->setObjectName(QStringLiteral("m_horizontalLayout"));
  m_horizontalLayout->setSpacing(0);
  m_horizontalLayout->setContentsMargins(2, 5, 5, 5);
  // Stays empty here, inside a frame of 2 pixels on the left and 5 on the other sides that comes
  // from m_horizontalLayout.
  gridLayout = new QGridLayout();
  gridLayout->setObjectName(QStringLiteral("gridLayout"));
  gridLayout->setSpacing(0);
  gridLayout->setContentsMargins(0, 0, 0, 0);
  m_horizontalLayout->addLayout(gridLayout);
  verticalLayout->addLayout(m_horizontalLayout);
  horizontalLayout->addLayout(verticalLayout);

  // The rightmost column. Being empty, it takes no width until a widget is added to it.
  m_AlgorithmsWidgetLayout = new QHBoxLayout();
  m_AlgorithmsWidgetLayout->setObjectName(QStringLiteral("m_AlgorithmsWidgetLayout"));
  m_AlgorithmsWidgetLayout->setSpacing(0);
  horizontalLayout->addLayout(m_AlgorithmsWidgetLayout);
  verticalLayout_4->addLayout(horizontalLayout);

  // Has to come after horizontalLayout was added to verticalLayout_4, since it appends the status
  // bar there and would otherwise land on top.
  setupStatusBar(m_pCentralWidget);

  window->setCentralWidget(m_pCentralWidget);
  // Writes to label_ImageName, so the status bar must be built by now.
  retranslateUi(window);
  // Looks through the window's children for object names that match slots called on_name_signal,
  // so it must run last, when all of them exist and are named.
  QMetaObject::connectSlotsByName(window);
}

// Builds a column 80 pixels wide from two widgets: the tool bar with a fixed height of 560 and,
// below it, a filler that takes the remaining height and carries the Settings button.
void MainWindow::setupLeftBar(QWidget* central) {
  m_hScrollLayout = new QVBoxLayout();
  m_hScrollLayout->setObjectName(QStringLiteral("m_hScrollLayout"));
  m_hScrollLayout->setSpacing(0);

  leftToolBarWidget = new QWidget(central);
  leftToolBarWidget->setObjectName(QStringLiteral("leftToolBarWidget"));
  leftToolBarWidget->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  leftToolBarWidget->setFixedSize(80, 560);
  leftToolBarWidget->setStyleSheet(
      QStringLiteral("QWidget#leftToolBarWidget{background-image:url(%1LeftToolBar/leftbar_bg.png);}").arg(kImages));
  // Holds the address of the member pointer, so that the loop can store each new button in its
  // member.
  struct SPlaced {
    QPushButton** button;
    const char* name;
    int x, y;
    const char* picture;
  };
  // These buttons are in no layout: x and y are pixels inside leftToolBarWidget. Each is 45 by 46,
  // so the last one ends at 470 + 46 = 516 of 560, and the closest pair, at 252 and 320, leaves a
  // gap of 22. A new entry must keep clear of its neighbours by hand.
  const SPlaced placed[] = {
      {&pushButton_MergeHDR, "pushButton_MergeHDR", 17, 28, "hdrmerge"},
      {&pushButton_OpenFile, "pushButton_OpenFile", 17, 98, "openfile"},
      {&pushButton_ToolbarBatch, "pushButton_ToolbarBatch", 17, 170, "batch"},
      {&pushButton_ToolbarExport, "pushButton_ToolbarExport", 17, 252, "export"},
      {&pushButton_ToolbarSaveAs, "pushButton_ToolbarSaveAs", 20, 320, "saveAs"},
      {&pushButton_Share, "pushButton_Share", 17, 390, "share"},
      {&pushButton_help, "pushButton_help", 17, 470, "help"},
  };
  for (const SPlaced& p : placed) {
    *p.button = pictureButton(leftToolBarWidget, p.name, 45, 46, pictureSet("LeftToolBar", p.picture));
    (*p.button)->move(p.x, p.y);
  }
  m_hScrollLayout->addWidget(leftToolBarWidget);

  widget_Leftdown = new QWidget(central);
  widget_Leftdown->setObjectName(QStringLiteral("widget_Leftdown"));
  widget_Leftdown->setFixedWidth(80);
  // Without a selector the rule also reaches child widgets; the Settings button shows its own
  // picture because its own style sheet takes precedence.
  widget_Leftdown->setStyleSheet(
      QStringLiteral("background-image: url(%1LeftToolBar/background.png);").arg(kImages));
  auto* verticalLayout_3 = new QVBoxLayout(widget_Leftdown);
  verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
  // The expanding spacer takes the spare height and pushes the Settings button to the bottom.
  verticalLayout_3->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
  auto* horizontalLayout_4 = new QHBoxLayout();
  horizontalLayout_4->setObjectName(QStringLiteral("horizontalLayout_4"));
  horizontalLayout_4->setSpacing(0);
  setMargins(horizontalLayout_4, -1, 0, -1, -1);
  pushButton_Settings = pictureButton(widget_Leftdown, QStringLiteral("pushButton_Settings"), 46, 47,
                                      pictureSet("Settings", "settings", "setttings_disabled.png"));
  horizontalLayout_4->addWidget(pushButton_Settings);
  verticalLayout_3->addLayout(horizontalLayout_4);
  m_hScrollLayout->addWidget(widget_Leftdown);

  horizontalLayout->addLayout(m_hScrollLayout);
}

// Fills a strip 37 pixels high from left to right: image name, button groups, zoom controls and
// the drag button. The order of the calls is the order on screen.
void MainWindow::setupStatusBar(QWidget* central) {
  widget_status = new QWidget(central);
  widget_status->setObjectName(QStringLiteral("widget_status"));
  widget_status->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  widget_status->setFixedHeight(37);
  widget_status->setStyleSheet(
      QStringLiteral("QWidget#widget_status{background-image:url(%1StatusBar/background.png.png);}").arg(kImages));
  auto* bar = new QHBoxLayout(widget_status);
  bar->setObjectName(QStringLiteral("horizontalLayout_2"));
  bar->setSpacing(10);
  setMargins(bar, 0, 4, 0, -1);
  bar->addItem(new QSpacerItem(20, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));

  auto* nameLayout = new QVBoxLayout();
  nameLayout->setObjectName(QStringLiteral("verticalLayout_7"));
  nameLayout->setSpacing(0);
  setMargins(nameLayout, 0, -1, -1, -1);
  label_ImageName = new QLabel(widget_status);
  label_ImageName->setObjectName(QStringLiteral("label_ImageName"));
  label_ImageName->setFixedHeight(29);
  label_ImageName->setStyleSheet(
      QStringLiteral("QLabel#label_ImageName{color:rgb(255, 255, 255);font:12px \"Arial\";}"));
  nameLayout->addWidget(label_ImageName);
  bar->addLayout(nameLayout);
  // This spacer and the one after the zoom row both expand, so they share the spare width and keep
  // the button groups between the name and the drag button.
  bar->addItem(new QSpacerItem(10, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

  // A row of status-bar buttons in its own box layout.
  struct SRowButton {
    QPushButton** button;
    const char* name;
    int width;
    const char* picture;
  };
  // Creates the buttons in list order, stores them in their members and appends the finished row
  // to the bar. The members are null until their row has been added. The last four numbers are
  // margins as setMargins takes them, with -1 allowed.
  auto addRow = [&](const char* layoutName, int spacing, std::initializer_list<SRowButton> buttons, int left, int top,
                    int right, int bottom) {
    QBoxLayout* row = new QHBoxLayout();
    row->setObjectName(QLatin1String(layoutName));
    row->setSpacing(spacing);
    setMargins(row, left, top, right, bottom);
    for (const SRowButton& b : buttons) {
      *b.button = pictureButton(widget_status, b.name, b.width, 29, pictureSet("StatusBar", b.picture));
      row->addWidget(*b.button);
    }
    bar->addLayout(row);
    return row;
  };
  addRow("horizontalLayout_12", 10,
         {{&pushButton_effect, "pushButton_effect", 72, "effect"}, {&pButton_Crop, "pButton_Crop", 72, "cut"}}, 0, -1,
         0, 0);
  addRow("horizontalLayout_3", 0,
         {{&pButton_CounterClockwise, "pButton_CounterClockwise", 84, "CounterClockwise"},
          {&pButton_Clockwise, "pButton_Clockwise", 84, "Rotate"},
          {&pButton_FixImage, "pButton_FixImage", 84, "fix"},
          {&pButton_1to1image, "pButton_1to1image", 84, "1-1"}},
         0, -1, -1, -1);
  // Must follow the row above, which creates the button. Its fixed size of 84 by 29 remains in
  // force.
  pButton_FixImage->setSizeIncrement(44, 29);
  pButton_FixImage->setBaseSize(44, 29);
  addRow("verticalLayout_6", 0, {{&pushButton_compare, "pushButton_compare", 85, "compare"}}, 0, 0, 0, -1);
  addRow("horizontalLayout_9", 0,
         {{&pButton_undo, "pButton_undo", 76, "undo"}, {&pButton_redo, "pButton_redo", 76, "redo"}}, 0, 0, -1, -1);

  auto* zoomRow = new QHBoxLayout();
  zoomRow->setObjectName(QStringLiteral("horizontalLayout_11"));
  zoomRow->setSpacing(0);
  setMargins(zoomRow, 0, -1, 0, -1);
  const QString zoom = QStringLiteral("StatusBar/Zoom/");
  // Normal, hover and pressed share one picture, so these buttons change their look only when
  // disabled.
  auto zoomButton = [&](const char* name, const QString& picture) {
    const QString path = kImages + zoom + picture;
    auto* button = pictureButton(widget_status, name, 36, 29,
                                 {path + ".png", path + ".png", path + ".png", path + "_disabled.png"});
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return button;
  };
  pButton_ZoomDown = zoomButton("pButton_ZoomDown", QStringLiteral("zoom_down"));
  zoomRow->addWidget(pButton_ZoomDown);
  auto* sliderLayout = new QVBoxLayout();
  sliderLayout->setObjectName(QStringLiteral("verticalLayout_2"));
  // The extra box exists for its top margin of 6, which moves the low slider down beside the
  // taller buttons.
  setMargins(sliderLayout, -1, 6, -1, -1);
  horizontalSlider_statusbar = new QSlider(Qt::Horizontal, widget_status);
  horizontalSlider_statusbar->setObjectName(QStringLiteral("horizontalSlider_statusbar"));
  horizontalSlider_statusbar->setFixedSize(121, 15);
  // The range has to be set before the value: a new slider ends at 99 and would cut 100 down to
  // 99.
  horizontalSlider_statusbar->setRange(1, 200);
  horizontalSlider_statusbar->setValue(100);
  horizontalSlider_statusbar->setFocusPolicy(Qt::NoFocus);
  horizontalSlider_statusbar->setStyleSheet(sliderStyle());
  sliderLayout->addWidget(horizontalSlider_statusbar);
  zoomRow->addLayout(sliderLayout);
  pButton_ZoomUP = zoomButton("pButton_ZoomUP", QStringLiteral("zoom_up"));
  zoomRow->addWidget(pButton_ZoomUP);
  bar->addLayout(zoomRow);

  bar->addItem(new QSpacerItem(10, 60, QSizePolicy::Expanding, QSizePolicy::Minimum));
  auto* dragLayout = new QVBoxLayout();
  dragLayout->setObjectName(QStringLiteral("verticalLayout_8"));
  dragLayout->setSpacing(0);
  setMargins(dragLayout, 0, 20, -1, -1);
  const QString drag = kImages + "StatusBar/drag_window.png";
  // The same picture serves three states, the empty fourth one leaves out the disabled rule, and
  // the final true keeps the focus policy.
  pushButton_drag_window =
      pictureButton(widget_status, QStringLiteral("pushButton_drag_window"), 17, 18, {drag, drag, drag, {}}, true);
  dragLayout->addWidget(pushButton_drag_window);
  bar->addLayout(dragLayout);

  verticalLayout_4->addWidget(widget_status);
}

// Sets a placeholder as the image name, so a further call replaces the name on show, and the
// caller must set it again afterwards.
void MainWindow::retranslateUi(QMainWindow* window) {
  window->setWindowTitle(QCoreApplication::translate("MainWindow", "MainWindow"));
  label_ImageName->setText(QCoreApplication::translate("MainWindow", "TextLabel"));
}

}  // namespace Ui
