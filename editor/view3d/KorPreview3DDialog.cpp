/*
 * Drives a dialog around one 3D view. setGeometry() and setProject() bring in the data, in either
 * order, and fill the view, the side-panel tables and the output lists from the dialog's own copy
 * of the geometry. User input flows the other way: check boxes, sliders and list selections run
 * slots that change the view, and opacities and options also go to the shared settings. Names are
 * the keys that tie a table row or a list item to what is drawn. Flags keep changes made by the
 * code itself, and forwarded keys, from running the same handlers again.
 */
#include "KorPreview3DDialog.h"
#include "ui_KorPreview3DDialog.h"

#include <algorithm>
#include <exception>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>

#include <KORVINA/Project.h>
#include <Panelo/Dialogs.h>
#include <Panelo/FileReplacement.h>

#include "KorGuiUtils.h"
#include "KorRunningSolverCheck.h"
#include "KorSettings.h"
#include "Kor3DSceneView.h"
#include "KorDisplayLossCrashGuard.h"
#include "KorPreview3DOptionsDialog.h"
#include "X3D_KorvinaGeometrie.h"

namespace {

// QT_TRANSLATE_NOOP only marks these texts for translation; tr() looks them up at the place of
// use. The context given here has to stay the class name, or tr() in the dialog no longer finds
// them.
const char * const NO_DETAILS = QT_TRANSLATE_NOOP("KorPreview3DDialog", "No output assignment details available.");
const char * const DETAILS_HINT = QT_TRANSLATE_NOOP("KorPreview3DDialog",
	"Range or coordinate details of the selected output are shown here.");
const char * const SELECT_HINT = QT_TRANSLATE_NOOP("KorPreview3DDialog",
	"Select exactly one output to preview it on top of the material geometry.");

/*! The keys that move the camera wherever the focus is in the dialog. */
bool isMovementKey(int key) {
	// Qt gives a letter key the same code with and without Shift, so the letters are still
	// recognised while Shift, itself one of these keys, is held down.
	switch (key) {
		case Qt::Key_A: case Qt::Key_D: case Qt::Key_E: case Qt::Key_Q: case Qt::Key_S: case Qt::Key_W:
		case Qt::Key_Shift:
			return true;
		default:
			return false;
	}
}

// The number is the kind stored with each list item and the index into outputLists(): 0 for
// elements, 2 for coordinates, and 1 for every other location. The three places have to change
// together.
int outputKind(KORVINA::Assignment::location_t location) {
	if (location == KORVINA::Assignment::AL_Element)
		return 0;
	if (location == KORVINA::Assignment::AL_Coordinate)
		return 2;
	return 1;
}

// Reduces the records to one entry per name, as many records may share one. The colour of the
// first record with a name is the one shown.
template <typename Record>
std::vector<KorPreview3DDialog::LegendEntry> legendOf(const std::vector<Record> & records) {
	std::vector<KorPreview3DDialog::LegendEntry> entries;
	for (const Record & r : records) {
		const QString name = QString::fromStdString(r.m_name);
		if (std::any_of(entries.begin(), entries.end(), [&](const KorPreview3DDialog::LegendEntry & e) { return e.m_name == name; }))
			continue;
		entries.push_back({ QColor(r.m_color.m_red, r.m_color.m_green, r.m_color.m_blue), name });
	}
	// Sorted the way the user's language orders names. The sort is stable, so different names that
	// the locale compares as equal keep the order of the records.
	std::stable_sort(entries.begin(), entries.end(), [](const KorPreview3DDialog::LegendEntry & a,
		const KorPreview3DDialog::LegendEntry & b) { return QString::localeAwareCompare(a.m_name, b.m_name) < 0; });
	return entries;
}

} // namespace


// The order matters: the slider slots use m_view, so the view has to exist before the sliders get
// their stored values.
KorPreview3DDialog::KorPreview3DDialog(QWidget * parent) :
	QDialog(parent),
	m_ui(new Ui::KorPreview3DDialog),
	m_geometry(new X3D_KorvinaGeometrie)
{
	m_ui->setupUi(this);

	QMenuBar * menuBar = new QMenuBar(this);
	QMenu * fileMenu = menuBar->addMenu(tr("File"));
	fileMenu->addAction(tr("Export PNG"), this, &KorPreview3DDialog::exportImage);
	fileMenu->addAction(tr("Copy image"), this, &KorPreview3DDialog::copyImage);
	QMenu * editMenu = menuBar->addMenu(tr("Edit"));
	editMenu->addAction(tr("Options"), this, &KorPreview3DDialog::editOptions);
	m_ui->verticalLayout->setMenuBar(menuBar);

	// The Outputs tab stays disabled until setProject() gets a project.
	m_ui->tabWidgetSidePanel->setTabEnabled(m_ui->tabWidgetSidePanel->indexOf(m_ui->tabOutputs), false);

	for (QTableWidget * table : { m_ui->tableWidgetLegend, m_ui->tableWidgetInterfaces, m_ui->tableWidgetInitialConditions,
			m_ui->tableWidgetFieldConditions, m_ui->tableWidgetContactConditions })
	{
		// The columns are check box, colour and name. fillDefinitionTable() and checkedName() rely
		// on these positions.
		table->setColumnCount(3);
		table->setEditTriggers(QAbstractItemView::NoEditTriggers);
		table->setSelectionMode(QAbstractItemView::NoSelection);
		table->setSelectionBehavior(QAbstractItemView::SelectRows);
		table->setShowGrid(false);
		table->horizontalHeader()->setVisible(false);
		table->verticalHeader()->setVisible(false);
		table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
		table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
		table->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
		table->setColumnWidth(0, 24);
		table->setColumnWidth(1, 28);
		table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
		table->verticalHeader()->setDefaultSectionSize(22);
	}

	// The view is created without a parent; the container made from it takes ownership, and the
	// container belongs to the dialog. That is why the destructor doesn't delete either.
	m_view = new Kor3DSceneView;
	m_container = QWidget::createWindowContainer(m_view, this);
	m_container->setFocusPolicy(Qt::StrongFocus);
	m_container->setMinimumSize(640, 420);
	m_ui->verticalLayoutPreview->addWidget(m_container);

	m_container->installEventFilter(this);
	for (QListWidget * list : outputLists())
		list->installEventFilter(this);
	// Key events go to whichever widget has the focus, so a filter on the application is needed to
	// see them all. It also brings the mouse presses on the lists' viewports, which have no filter
	// of their own here.
	qApp->installEventFilter(this);

	// sliders from the settings: a value other than the form's runs its slot already
	KorSettings * settings = KorSettings::instance();
	// The settings hold fractions from 0 to 1 while the sliders count in percent, so 0.5 becomes
	// 50.
	m_ui->horizontalSliderMaterialOpacity->setValue(int(settings->m_preview3DMaterialOpacity * 100));
	m_ui->horizontalSliderInterfaceOpacity->setValue(int(settings->m_preview3DInterfaceOpacity * 100));
	m_ui->horizontalSliderInitialConditionOpacity->setValue(int(settings->m_preview3DInitialConditionOpacity * 100));
	m_ui->horizontalSliderFieldConditionOpacity->setValue(int(settings->m_preview3DFieldConditionOpacity * 100));
	m_ui->horizontalSliderContactConditionOpacity->setValue(int(settings->m_preview3DContactConditionOpacity * 100));
	// A slider set to the value it already has emits no signal, so its slot doesn't run. Setting
	// the opacities directly makes sure the view gets them in that case too.
	m_view->setMaterialOpacity(float(settings->m_preview3DMaterialOpacity));
	m_view->setInterfaceOpacity(float(settings->m_preview3DInterfaceOpacity));
	m_view->setInitialConditionOpacity(float(settings->m_preview3DInitialConditionOpacity));
	m_view->setFieldConditionOpacity(float(settings->m_preview3DFieldConditionOpacity));
	m_view->setContactConditionOpacity(float(settings->m_preview3DContactConditionOpacity));
	m_view->setWheelZoomFactor(settings->m_preview3DWheelZoomFactor);
	m_view->setBackgroundColor(settings->m_preview3DBackgroundColor);
	m_view->setGridColor(settings->m_preview3DGridColor);
	m_view->setAutoFadeMaterials(settings->m_preview3DAutoFadeMaterialsForInitialConditions);
	updateOpacityLabels();

	QScreen * screen = nullptr;
	// Prefers the screen the parent window is on. A parent that has no platform window yet has no
	// handle to ask, and then the primary screen is used.
	if (parent != nullptr && parent->window()->windowHandle() != nullptr)
		screen = parent->window()->windowHandle()->screen();
	if (screen == nullptr)
		screen = QGuiApplication::primaryScreen();
	if (screen != nullptr) {
		const QRect available = screen->availableGeometry();
		// Three quarters of the area left free by task bars and the like: 1920 x 1080 gives 1440 x
		// 810.
		resize(available.width() * 3 / 4, available.height() * 3 / 4);
	}
}


// Has to be defined in this file, where X3D_KorvinaGeometrie is a complete type, because the
// unique_ptr in the header knows only its forward declaration.
KorPreview3DDialog::~KorPreview3DDialog() {
	// Taken off before m_ui is deleted, since eventFilter() reaches the lists through m_ui.
	qApp->removeEventFilter(this);
	delete m_ui;
}


// *** scene ***

void KorPreview3DDialog::setGeometry(const X3D_KorvinaGeometrie & geometry) {
	*m_geometry = geometry;
	// The outputs are collected again for the new geometry, since those from an earlier
	// setProject() belonged to the one just overwritten.
	if (m_project != nullptr)
		m_geometry->collectOutputs(*m_project);
	m_view->setSceneData(m_geometry->m_materials, m_geometry->m_interfaces, m_geometry->m_initialConditions,
		m_geometry->m_fieldConditions, m_geometry->m_contactConditions);
	// Refilling the lists drops the selected output, so the preview is updated right after it and
	// no output of the old geometry stays drawn.
	fillOutputLists();
	updateOutputPreview();
	updateOpacityLabels();
	fillDefinitionTables();
}


// Reads the sliders and the view and writes all labels at once, so it can be called after any
// change. Call it after the view has been changed, not before, because the rendered opacity comes
// from the view.
void KorPreview3DDialog::updateOpacityLabels() {
	const std::pair<QSlider *, QLabel *> pairs[] = {
		{ m_ui->horizontalSliderMaterialOpacity, m_ui->labelMaterialOpacityValue },
		{ m_ui->horizontalSliderInterfaceOpacity, m_ui->labelInterfaceOpacityValue },
		{ m_ui->horizontalSliderInitialConditionOpacity, m_ui->labelInitialConditionOpacityValue },
		{ m_ui->horizontalSliderFieldConditionOpacity, m_ui->labelFieldConditionOpacityValue },
		{ m_ui->horizontalSliderContactConditionOpacity, m_ui->labelContactConditionOpacityValue },
	};
	for (const auto & p : pairs)
		p.second->setText(QString("%1%").arg(p.first->value()));

	// Rounded rather than cut off, so that a float just below a whole percent still equals the
	// slider: 28.99999 + 0.5 becomes 29, not 28. Otherwise the tool tip would report a fade that
	// isn't there.
	const int effective = int(m_view->effectiveMaterialOpacity() * 100 + 0.5);
	const int base = m_ui->horizontalSliderMaterialOpacity->value();
	m_ui->horizontalSliderMaterialOpacityEffective->setValue(effective);
	m_ui->labelMaterialOpacityEffective->setText(QString("%1%").arg(effective));
	const QString tip = effective == base
		? tr("Rendered material opacity currently matches the slider value.")
		: tr("Base opacity is %1%. Auto-fade currently reduces the rendered material opacity to %2% while initial "
			"or field conditions are visible.").arg(base).arg(effective);
	m_ui->horizontalSliderMaterialOpacityEffective->setToolTip(tip);
	m_ui->labelMaterialOpacityEffective->setToolTip(tip);
}


// Materials and interfaces start checked, conditions unchecked. The view isn't told about these
// states, so they have to agree with what it shows after setSceneData().
void KorPreview3DDialog::fillDefinitionTables() {
	fillDefinitionTable(m_ui->tableWidgetLegend, legendOf(m_geometry->m_materials), true);
	fillDefinitionTable(m_ui->tableWidgetInterfaces, legendOf(m_geometry->m_interfaces), true);
	fillDefinitionTable(m_ui->tableWidgetInitialConditions, legendOf(m_geometry->m_initialConditions), false);
	fillDefinitionTable(m_ui->tableWidgetFieldConditions, legendOf(m_geometry->m_fieldConditions), false);
	fillDefinitionTable(m_ui->tableWidgetContactConditions, legendOf(m_geometry->m_contactConditions), false);
}


void KorPreview3DDialog::fillDefinitionTable(QTableWidget * table, const std::vector<LegendEntry> & entries,
	bool checked)
{
	// While this is set, checkedName() turns down every change, so filling the table doesn't look
	// like the user switching things on and off.
	m_fillingTables = true;
	table->setRowCount(int(entries.size()));
	for (int row = 0; row < int(entries.size()); ++row) {
		QTableWidgetItem * check = new QTableWidgetItem;
		check->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
		check->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
		// The table takes ownership of the items and deletes those they replace, so a refill needs
		// no clearing first.
		table->setItem(row, 0, check);
		QTableWidgetItem * color = new QTableWidgetItem;
		color->setFlags(Qt::ItemIsEnabled);
		color->setBackground(QBrush(entries[std::size_t(row)].m_color));
		table->setItem(row, 1, color);
		QTableWidgetItem * name = new QTableWidgetItem(entries[std::size_t(row)].m_name);
		name->setFlags(Qt::ItemIsEnabled);
		table->setItem(row, 2, name);
	}
	m_fillingTables = false;
}


// Shared by the itemChanged slots of all five tables. It accepts only a change in the check box
// column and takes the name from column 2 of the same row; name and visible are set only when it
// returns true.
bool KorPreview3DDialog::checkedName(QTableWidgetItem * item, std::string & name, bool & visible) const {
	if (m_fillingTables || item == nullptr || item->column() != 0)
		return false;
	const QTableWidgetItem * nameItem = item->tableWidget()->item(item->row(), 2);
	// The name item is set last in each row, so a row may still be without one.
	if (nameItem == nullptr)
		return false;
	name = nameItem->text().toStdString();
	visible = item->checkState() == Qt::Checked;
	return true;
}


// This and the other on_<widget>_<signal> slots are connected by name in setupUi(). Renaming the
// widget in the form or the slot here breaks the connection without a compile error.
void KorPreview3DDialog::on_tableWidgetLegend_itemChanged(QTableWidgetItem * item) {
	std::string name;
	bool visible = false;
	if (checkedName(item, name, visible))
		m_view->setMaterialVisible(name, visible);
}


void KorPreview3DDialog::on_tableWidgetInterfaces_itemChanged(QTableWidgetItem * item) {
	std::string name;
	bool visible = false;
	if (checkedName(item, name, visible))
		m_view->setInterfaceVisible(name, visible);
}


void KorPreview3DDialog::on_tableWidgetInitialConditions_itemChanged(QTableWidgetItem * item) {
	std::string name;
	bool visible = false;
	if (!checkedName(item, name, visible))
		return;
	m_view->setInitialConditionVisible(name, visible);
	updateOpacityLabels();	// the auto-fade depends on the shown conditions
}


void KorPreview3DDialog::on_tableWidgetFieldConditions_itemChanged(QTableWidgetItem * item) {
	std::string name;
	bool visible = false;
	if (!checkedName(item, name, visible))
		return;
	m_view->setFieldConditionVisible(name, visible);
	updateOpacityLabels();
}


void KorPreview3DDialog::on_tableWidgetContactConditions_itemChanged(QTableWidgetItem * item) {
	std::string name;
	bool visible = false;
	// The opacity labels aren't refreshed here, unlike for initial and field conditions: the
	// auto-fade is described as depending on those two only.
	if (checkedName(item, name, visible))
		m_view->setContactConditionVisible(name, visible);
}


// *** opacities ***

void KorPreview3DDialog::on_horizontalSliderMaterialOpacity_valueChanged(int value) {
	// Dividing by a floating-point number matters, as value / 100 in integers would give 0 for
	// everything below 100. A slider at 35 gives 0.35.
	m_view->setMaterialOpacity(value / 100.0f);
	KorSettings::instance()->m_preview3DMaterialOpacity = value / 100.0;
	updateOpacityLabels();
}


void KorPreview3DDialog::on_horizontalSliderInterfaceOpacity_valueChanged(int value) {
	m_view->setInterfaceOpacity(value / 100.0f);
	KorSettings::instance()->m_preview3DInterfaceOpacity = value / 100.0;
	updateOpacityLabels();
}


void KorPreview3DDialog::on_horizontalSliderInitialConditionOpacity_valueChanged(int value) {
	m_view->setInitialConditionOpacity(value / 100.0f);
	KorSettings::instance()->m_preview3DInitialConditionOpacity = value / 100.0;
	updateOpacityLabels();
}


void KorPreview3DDialog::on_horizontalSliderFieldConditionOpacity_valueChanged(int value) {
	m_view->setFieldConditionOpacity(value / 100.0f);
	KorSettings::instance()->m_preview3DFieldConditionOpacity = value / 100.0;
	updateOpacityLabels();
}


void KorPreview3DDialog::on_horizontalSliderContactConditionOpacity_valueChanged(int value) {
	m_view->setContactConditionOpacity(value / 100.0f);
	KorSettings::instance()->m_preview3DContactConditionOpacity = value / 100.0;
	updateOpacityLabels();
}


void KorPreview3DDialog::on_pushButtonResetView_clicked() {
	m_view->resetView();
}


// *** picture and options ***

QImage KorPreview3DDialog::captureImage() const {
	// The view is a native window of its own, so its picture is grabbed through its window id. The
	// screen grab shows whatever covers the view at that moment, hence the early capture in
	// exportImage().
	QScreen * screen = m_view->screen();
	if (screen == nullptr)
		screen = m_container->screen();
	QImage image;
	if (screen != nullptr)
		image = screen->grabWindow(m_view->winId()).toImage();
	// Some platforms don't allow a screen grab and return an empty picture; then the view supplies
	// it. The result can still be null, which exportPicture() and copyImage() test for.
	if (image.isNull())
		image = m_view->grabImage();
	return image;
}


void KorPreview3DDialog::exportImage() {
	// taken while nothing covers the view
	exportPicture(captureImage());
}


void KorPreview3DDialog::exportPicture(const QImage & picture) {
	QString fileName = Panelo::Dialogs::getSaveFileName(this, tr("Export preview image"), "preview.png",
		tr("PNG image (*.png)"), KorGuiUtils::fileDialogOptions());
	// An empty name means that the user cancelled, so there is no message.
	if (fileName.isEmpty())
		return;
	// the dialog asked about the name without the suffix
	if (QFileInfo(fileName).suffix().isEmpty())
		fileName = KorGuiUtils::withSuffixAsked(this, tr("Export preview image"), fileName, ".png");
	// The name can come back empty from the question about the suffix as well, which also ends the
	// export. Only a name without a suffix is asked about: "shot" is, while "shot.v2" counts as
	// having the suffix "v2" and is kept as it is.
	if (fileName.isEmpty())
		return;
	// nothing is written where a running solver keeps its files
	const QString running = KorRunningSolverCheck::runningSolverAt(fileName);
	// The text returned is itself the message for the user; an empty one means that nothing stands
	// against writing there.
	if (!running.isEmpty()) {
		Panelo::Dialogs::critical(this, tr("Image export"), running);
		return;
	}
	// encoded in memory first: QImage::save reports a cut file on a full disk as success
	QBuffer buffer;
	// Each step runs only if the one before it succeeded, so the target file isn't touched unless
	// the whole PNG is in memory. replaceFile() reports success with an empty text.
	const bool written = !picture.isNull() && buffer.open(QIODevice::WriteOnly) && picture.save(&buffer, "PNG")
		&& Panelo::replaceFile(fileName, buffer.data()).isEmpty();
	if (!written)
		Panelo::Dialogs::critical(this, tr("Image export"), tr("Could not save preview image."));
}


void KorPreview3DDialog::copyImage() {
	const QImage image = captureImage();
	if (image.isNull()) {
		Panelo::Dialogs::critical(this, tr("Copy preview image"), tr("Could not capture preview image."));
		return;
	}
	QGuiApplication::clipboard()->setImage(image, QClipboard::Clipboard);
}


void KorPreview3DDialog::editOptions() {
	KorPreview3DOptionsDialog dialog(this);
	// The dialog starts from what the view uses now, and nothing is changed until it is accepted,
	// so cancelling needs no undoing.
	dialog.setWheelZoomFactor(m_view->wheelZoomFactor());
	dialog.setBackgroundColor(m_view->backgroundColor());
	dialog.setGridColor(m_view->gridColor());
	dialog.setAutoFadeMaterials(m_view->autoFadeMaterials());
	if (Panelo::Dialogs::exec(dialog) != QDialog::Accepted)
		return;
	m_view->setWheelZoomFactor(dialog.wheelZoomFactor());
	m_view->setBackgroundColor(dialog.backgroundColor());
	m_view->setGridColor(dialog.gridColor());
	m_view->setAutoFadeMaterials(dialog.autoFadeMaterials());
	KorSettings * settings = KorSettings::instance();
	settings->m_preview3DWheelZoomFactor = dialog.wheelZoomFactor();
	settings->m_preview3DBackgroundColor = dialog.backgroundColor();
	settings->m_preview3DGridColor = dialog.gridColor();
	settings->m_preview3DAutoFadeMaterialsForInitialConditions = dialog.autoFadeMaterials();
	// Switching the auto-fade can change the rendered material opacity although no slider moved.
	updateOpacityLabels();
}


// *** events ***

bool KorPreview3DDialog::eventFilter(QObject * watched, QEvent * event) {
	// the movement keys reach the 3D view wherever the focus is in the dialog (the filter on
	// the application sees the keys of every window: the others keep theirs)
	if (!m_forwardingKey && watched != m_view && isVisible()
		&& (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
		&& isMovementKeyTarget(watched))
	{
		// Presses and releases are both passed on, so the view also learns when a held key is let
		// go.
		const QKeyEvent * key = static_cast<QKeyEvent *>(event);
		if (isMovementKey(key->key())) {
			QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
				ushort(key->count()));
			// sendEvent() delivers at once and passes through this same application filter. The
			// flag keeps key events that arise during the delivery from being forwarded again,
			// which could recurse without end.
			m_forwardingKey = true;
			QCoreApplication::sendEvent(m_view, &copy);
			m_forwardingKey = false;
			// Consumed, so the focused widget doesn't act on the key as well: a list would take a
			// letter such as W as a search for an item.
			return true;
		}
	}

	// Escape or a click on the selected output deselects it
	for (QListWidget * list : outputLists()) {
		if (watched == list && event->type() == QEvent::KeyPress
			&& static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
		{
			// Consuming Escape here also keeps QDialog from closing the dialog on it, as long as
			// the focus is in one of the lists.
			clearOutputSelection();
			return true;
		}
		if ((watched == list || watched == list->viewport()) && event->type() == QEvent::MouseButtonPress) {
			const QMouseEvent * mouse = static_cast<QMouseEvent *>(event);
			// itemAt() expects viewport coordinates, so a position relative to the list itself has
			// to be converted first.
			const QPoint pos = watched == list ? list->viewport()->mapFrom(list, mouse->pos()) : mouse->pos();
			// A press on any other item isn't caught here and selects that item in the usual way.
			if (mouse->button() == Qt::LeftButton && list->currentItem() != nullptr
				&& list->itemAt(pos) == list->currentItem())
			{
				clearOutputSelection();
				// If the press went on to the list, it would select the item again straight away.
				return true;
			}
		}
	}
	return QDialog::eventFilter(watched, event);
}


bool KorPreview3DDialog::isMovementKeyTarget(const QObject * watched) const {
	const QWidget * widget = qobject_cast<const QWidget *>(watched);
	// The application filter also sees objects that are no widgets, such as platform windows, for
	// which the cast gives null. The window test leaves out dialogs opened from this one, since
	// each of those is its own window().
	if (widget == nullptr || widget->window() != this)
		return false;
	// a text input takes letters as text
	const bool textInput = widget->testAttribute(Qt::WA_InputMethodEnabled)
		|| qobject_cast<const QLineEdit *>(widget) != nullptr || qobject_cast<const QTextEdit *>(widget) != nullptr
		|| qobject_cast<const QPlainTextEdit *>(widget) != nullptr
		|| qobject_cast<const QAbstractSpinBox *>(widget) != nullptr;
	return !textInput;
}


void KorPreview3DDialog::setVisible(bool visible) {
	// the 3D view's platform window picks its GL configuration when the dialog is first shown
	KorDisplayLossCrashGuard guard;
	// The guard lasts until this call returns. When the dialog is run modally, the event loop that
	// follows is therefore outside it.
	QDialog::setVisible(visible);
}


void KorPreview3DDialog::showEvent(QShowEvent * event) {
	QDialog::showEvent(event);
	// Both are needed to steer the camera without a click first: the container gets the focus
	// among the widgets, and the view's own window is made the active one.
	m_container->setFocus(Qt::OtherFocusReason);
	m_view->requestActivate();
}


// *** outputs ***

std::vector<QListWidget *> KorPreview3DDialog::outputLists() const {
	// The order is that of the output kinds: 0 elements, 1 sides, 2 coordinates. fillOutputLists()
	// uses the kind as an index into this vector.
	return { m_ui->listWidgetOutputElements, m_ui->listWidgetOutputSides, m_ui->listWidgetOutputCoordinates };
}


void KorPreview3DDialog::setProject(const KORVINA::Project * project) {
	// Only the pointer is kept. The project has to outlive its use here or be taken back with
	// setProject(nullptr), because later selections and tab changes read it again.
	m_project = project;
	const int outputsTab = m_ui->tabWidgetSidePanel->indexOf(m_ui->tabOutputs);
	if (m_project != nullptr) {
		m_ui->tabWidgetSidePanel->setTabEnabled(outputsTab, true);
		m_geometry->collectOutputs(*m_project);
	}
	else {
		m_ui->tabWidgetSidePanel->setTabEnabled(outputsTab, false);
		// m_project is already null here, so the tab change this may cause finds no project and
		// just clears the preview.
		m_ui->tabWidgetSidePanel->setCurrentWidget(m_ui->tabGeometry);
		m_ui->labelOutputInfo->setText(tr("No project is available for output preview."));
	}
	fillOutputLists();
	updateOutputPreview();
}


void KorPreview3DDialog::fillOutputLists() {
	// Clearing a list with a selection signals a change. The flag keeps
	// keepSingleOutputSelection() from updating the preview while the lists are only partly
	// filled.
	m_clearingOutputSelection = true;
	const std::vector<QListWidget *> lists = outputLists();
	for (QListWidget * list : lists)
		list->clear();
	for (const X3D_KorvinaGeometrie::OutputSummary & s : m_geometry->m_outputs) {
		// The kind is used as an index below, so an output with any other kind is left out.
		if (s.m_kind < 0 || s.m_kind > 2)
			continue;
		const QString name = QString::fromStdString(s.m_name);
		// The text shown carries the count, as in "name (3)", so the bare name and the kind are
		// stored as item data, where updateOutputPreview() reads them.
		QListWidgetItem * item = new QListWidgetItem(QString("%1 (%2)").arg(name).arg(s.m_count));
		item->setData(Qt::UserRole, name);
		item->setData(Qt::UserRole + 1, s.m_kind);
		lists[std::size_t(s.m_kind)]->addItem(item);
	}
	m_clearingOutputSelection = false;
	const bool any = std::any_of(lists.begin(), lists.end(), [](const QListWidget * l) { return l->count() > 0; });
	if (m_project == nullptr)
		return;	// the info label keeps saying that there is no project
	if (any) {
		m_ui->labelOutputInfo->setText(tr(SELECT_HINT));
		m_ui->labelOutputDetails->setText(tr(DETAILS_HINT));
	}
	else {
		m_ui->labelOutputInfo->setText(tr("This project does not contain output assignments."));
		m_ui->labelOutputDetails->setText(tr(NO_DETAILS));
	}
}


// Draws the selected output only while the Outputs tab is in front. Leaving the tab clears the
// drawing but not the list's current item, so coming back draws the same output again.
void KorPreview3DDialog::updateOutputPreview() {
	if (m_project == nullptr || m_ui->tabWidgetSidePanel->currentWidget() != m_ui->tabOutputs) {
		m_view->clearOutputPreview();
		m_ui->labelOutputDetails->setText(tr(DETAILS_HINT));
		return;
	}
	// keepSingleOutputSelection() clears the current item of the other lists, so the first one
	// found is the active output.
	QListWidgetItem * current = nullptr;
	for (QListWidget * list : outputLists()) {
		if (list->currentItem() != nullptr) {
			current = list->currentItem();
			break;
		}
	}
	if (current == nullptr) {
		m_ui->labelOutputInfo->setText(tr(SELECT_HINT));
		m_ui->labelOutputDetails->setText(tr(DETAILS_HINT));
		m_view->clearOutputPreview();
		return;
	}
	const QString name = current->data(Qt::UserRole).toString();
	const int kind = current->data(Qt::UserRole + 1).toInt();
	m_ui->labelOutputInfo->setText(tr("Active output: %1").arg(name));
	// The details are written before the drawing is tried, because the catch block appends its
	// error text to them.
	showOutputDetails(name, kind);
	try {
		m_view->setOutputPreview(m_geometry->createOutputPreview(*m_project, name.toStdString(), kind));
	}
	catch (std::exception & ex) {
		// a range beyond the grid: nothing can be drawn, and the details say why
		m_view->clearOutputPreview();
		m_ui->labelOutputDetails->setText(m_ui->labelOutputDetails->text() + "\n" + QString::fromStdString(ex.what()));
	}
}


void KorPreview3DDialog::showOutputDetails(const QString & name, int kind) {
	if (m_project == nullptr) {
		m_ui->labelOutputDetails->setText(tr(NO_DETAILS));
		return;
	}
	const std::string outputName = name.toStdString();
	QStringList texts;
	// Name and kind both have to match, since the same output name can be assigned to elements,
	// sides and coordinates and then has an item in each list.
	for (const KORVINA::Assignment & a : m_project->m_assignments.m_assignments) {
		if (a.m_type != KORVINA::Assignment::AT_Output || a.m_reference != outputName || outputKind(a.m_location) != kind)
			continue;
		if (a.m_location == KORVINA::Assignment::AL_Coordinate)
			texts << QString("(%1, %2, %3)").arg(a.m_x, 0, 'f', 4).arg(a.m_y, 0, 'f', 4).arg(a.m_z, 0, 'f', 4);
		else
			texts << QString::fromStdString(a.m_range.formattedString());
	}
	if (texts.isEmpty()) {
		m_ui->labelOutputDetails->setText(tr(NO_DETAILS));
		return;
	}
	const int shown = 6;
	QString text = kind == 2 ? tr("Coordinates:\n") : tr("Assigned ranges:\n");
	// At most six lines are shown. Eight assignments give six lines and "... and 2 more"; six or
	// fewer are all listed, and the line break after the last one is cut off.
	for (int i = 0; i < std::min(shown, texts.size()); ++i)
		text += texts[i] + "\n";
	if (texts.size() > shown)
		text += tr("... and %1 more").arg(texts.size() - shown);
	else
		text.chop(1);
	m_ui->labelOutputDetails->setText(text);
}


// The current row is reset along with the selection because updateOutputPreview() goes by the
// current item. With the flag set, the lists' signals are ignored and the preview is updated once
// at the end.
void KorPreview3DDialog::clearOutputSelection() {
	m_clearingOutputSelection = true;
	for (QListWidget * list : outputLists()) {
		list->clearSelection();
		list->setCurrentRow(-1);
	}
	m_clearingOutputSelection = false;
	updateOutputPreview();
}


void KorPreview3DDialog::keepSingleOutputSelection(QListWidget * changed) {
	// Clearing the other lists makes them signal a change too, which leads back here. Without this
	// test, such a list would in turn clear the one the user has just clicked.
	if (m_clearingOutputSelection)
		return;
	m_clearingOutputSelection = true;
	for (QListWidget * list : outputLists()) {
		if (list == changed)
			continue;
		list->clearSelection();
		list->setCurrentRow(-1);
	}
	m_clearingOutputSelection = false;
	updateOutputPreview();
}


void KorPreview3DDialog::on_listWidgetOutputElements_itemSelectionChanged() {
	keepSingleOutputSelection(m_ui->listWidgetOutputElements);
}


void KorPreview3DDialog::on_listWidgetOutputSides_itemSelectionChanged() {
	keepSingleOutputSelection(m_ui->listWidgetOutputSides);
}


void KorPreview3DDialog::on_listWidgetOutputCoordinates_itemSelectionChanged() {
	keepSingleOutputSelection(m_ui->listWidgetOutputCoordinates);
}


void KorPreview3DDialog::on_tabWidgetSidePanel_currentChanged(int /*index*/) {
	// The preview depends on which tab is in front, so switching tabs has to draw or clear it.
	updateOutputPreview();
}
