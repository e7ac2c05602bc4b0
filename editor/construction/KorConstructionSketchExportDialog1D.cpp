/*
 * Shows the layers of a one-dimensional construction in a preview and exports that sketch as PDF,
 * SVG, EMF or PNG. exec() first has updateDrawing() turn the open project into layers and side
 * labels, then runs the dialog. Both push buttons lead to exportSketch(), where an empty file name
 * means the clipboard and any other name is a path still lacking its extension. The checked radio
 * button picks the output branch there, and all branches draw the same scene that the preview
 * shows. m_dimension and the resolution field carry the edge length in pixels between preview and
 * export.
 */
#include "KorConstructionSketchExportDialog1D.h"

#include <algorithm>
#include <memory>

#include <QBuffer>
#include <QClipboard>
#include <QFileInfo>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QSvgGenerator>
#include <QVector>

#include <GRAFO/EmfPaintDevice.h>
#include <KORVINA/Interface.h>
#include <KORVINA/MaterialReference.h>
#include <KORVINA/Project.h>
#include <Panelo/ConstructionLayer.h>
#include <Panelo/ConstructionView.h>
#include <Panelo/Dialogs.h>
#include <Panelo/FileReplacement.h>

#include "KorGuiUtils.h"
#include "KorProjectHandler.h"
#include "KorReportProjectHelper.h"
#include "KorRunningSolverCheck.h"

namespace {

/*! The label of a side that the interface closes; an interface that says nothing about its
	climate (ground contact) keeps the current label. */
QString sideLabel(const KORVINA::Interface & iface, const QString & current) {
	// A detailed interface takes the plain inside or outside label when its other-side type names
	// one; "detailed" remains for the other cases. The default branch returns the caller's text,
	// so a left side with ground contact stays "left".
	switch (iface.m_type) {
		case KORVINA::Interface::IT_EngineeringIndoor:
			return KorConstructionSketchExportDialog1D::tr("inside");
		case KORVINA::Interface::IT_EngineeringOutdoor:
			return KorConstructionSketchExportDialog1D::tr("outside");
		case KORVINA::Interface::IT_Detailed:
			if (iface.m_otherSideType == KORVINA::Interface::OST_SideIndoor)
				return KorConstructionSketchExportDialog1D::tr("inside");
			if (iface.m_otherSideType == KORVINA::Interface::OST_SideOutdoor)
				return KorConstructionSketchExportDialog1D::tr("outside");
			return KorConstructionSketchExportDialog1D::tr("detailed");
		case KORVINA::Interface::IT_External:
			return KorConstructionSketchExportDialog1D::tr("external");
		default:
			return current;
	}
}

/*! Ends painting; false when the device could not be written. */
bool finish(QPainter & painter) {
	return painter.end();
}

/*! Qt's PDF engine writes the page in whole points (567 for 200 mm). The page box gets its exact
	size; the number has the same length, so the cross-reference offsets stay valid. */
void setExactPageBox(QByteArray & data, double points) {
	// For 200 mm, points is 566.929..., so "567.000000" is replaced by "566.929134", ten
	// characters each. A size such as 999.6 would round to "1000.000000", one character longer
	// than "999.600000"; the size check then leaves the data as it is.
	const QByteArray rounded = QByteArray::number(static_cast<double>(qRound(points)), 'f', 6);
	const QByteArray exact = QByteArray::number(points, 'f', 6);
	const QByteArray from = "/MediaBox [0 0 " + rounded + " " + rounded + "]";
	const QByteArray to = "/MediaBox [0 0 " + exact + " " + exact + "]";
	if (from.size() == to.size())
		data.replace(from, to);
}

/*! The drawing is rendered into memory; the file is replaced only once all of it is written
	(the old file stays otherwise). */
bool replaceBy(const QString & fileName, const QByteArray & data) {
	// replaceFile() reports a failure as text, so an empty result counts as success.
	return Panelo::replaceFile(fileName, data).isEmpty();
}

} // namespace


KorConstructionSketchExportDialog1D::KorConstructionSketchExportDialog1D(QWidget * parent) :
	QDialog(parent)
{
	setObjectName("KorConstructionSketchExportDialog1D");
	setWindowTitle(tr("Export construction sketch"));
	resize(1619, 939);

	QGridLayout * gridLayout = new QGridLayout(this);
	gridLayout->setObjectName("gridLayout");
	m_groupBox = new QGroupBox(tr("Export format"), this);
	m_groupBox->setObjectName("groupBox");
	QGridLayout * gridLayout2 = new QGridLayout(m_groupBox);
	gridLayout2->setObjectName("gridLayout_2");
	gridLayout2->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 0, 0);
	m_graphicsViewConstruction = new Panelo::ConstructionView(m_groupBox);
	m_graphicsViewConstruction->setObjectName("graphicsViewConstruction");
	gridLayout2->addWidget(m_graphicsViewConstruction, 0, 1, 1, 2);
	m_radioButtonPDF = new QRadioButton(tr("PDF"), m_groupBox);
	m_radioButtonPDF->setObjectName("radioButtonPDF");
	gridLayout2->addWidget(m_radioButtonPDF, 1, 0);
	m_radioButtonSVG = new QRadioButton(tr("SVG"), m_groupBox);
	m_radioButtonSVG->setObjectName("radioButtonSVG");
	gridLayout2->addWidget(m_radioButtonSVG, 2, 0);
	m_radioButtonEMF = new QRadioButton(tr("EMF"), m_groupBox);
	m_radioButtonEMF->setObjectName("radioButtonEMF");
	gridLayout2->addWidget(m_radioButtonEMF, 3, 0);
	m_radioButtonPNG = new QRadioButton(tr("PNG"), m_groupBox);
	m_radioButtonPNG->setObjectName("radioButtonPNG");
	gridLayout2->addWidget(m_radioButtonPNG, 4, 0);
	m_labelResolution = new QLabel(tr("Dimension [px]:"), m_groupBox);
	m_labelResolution->setObjectName("labelResolution");
	gridLayout2->addWidget(m_labelResolution, 4, 1, Qt::AlignRight);
	m_lineEditResolution = new QLineEdit(m_groupBox);
	m_lineEditResolution->setObjectName("lineEditResolution");
	gridLayout2->addWidget(m_lineEditResolution, 4, 2);
	gridLayout2->setColumnStretch(2, 1);
	gridLayout2->setRowStretch(0, 1);
	gridLayout->addWidget(m_groupBox, 0, 0, 1, 2);

	m_pushButtonCopyToClipboard = new QPushButton(tr("Copy to clipboard"), this);
	m_pushButtonCopyToClipboard->setObjectName("pushButtonCopyToClipboard");
	m_pushButtonCopyToClipboard->setDefault(true);
	gridLayout->addWidget(m_pushButtonCopyToClipboard, 1, 0);
	m_pushButtonWriteToFile = new QPushButton(tr("Write to file"), this);
	m_pushButtonWriteToFile->setObjectName("pushButtonWriteToFile");
	gridLayout->addWidget(m_pushButtonWriteToFile, 1, 1);

	// radio buttons sharing a parent are exclusive
	setTabOrder(m_radioButtonSVG, m_radioButtonEMF);
	setTabOrder(m_radioButtonEMF, m_radioButtonPNG);
	setTabOrder(m_radioButtonPNG, m_lineEditResolution);
	setTabOrder(m_lineEditResolution, m_pushButtonCopyToClipboard);
	setTabOrder(m_pushButtonCopyToClipboard, m_pushButtonWriteToFile);

	// Connects the on_<objectName>_<signal> slots by name. It has to run after the child widgets
	// exist and have their object names; a renamed object silently loses its slot.
	QMetaObject::connectSlotsByName(this);
	// setChecked() does not emit clicked(), so the slot that enables the copy button does not run
	// here and the next line sets the matching state itself.
	m_radioButtonPNG->setChecked(true);
	m_pushButtonCopyToClipboard->setEnabled(true);
}


// Rebuilds the preview from the open project and resets the pixel size to the shorter edge of the
// drawing. Without a valid project it returns early and leaves the drawing, m_dimension and the
// text field as they were.
void KorConstructionSketchExportDialog1D::updateDrawing() {
	const KorProjectHandler * handler = KorProjectHandler::instance();
	if (handler == nullptr || !handler->isValid())
		return;
	const KORVINA::Project & project = handler->project();
	KorReportProjectHelper description;
	description.setProject(&project);

	// the description merges equal neighbours into one layer already
	QVector<Panelo::ConstructionLayer> layers;
	const std::vector<KORVINA::MaterialReference> & refs = project.m_materials.m_materials;
	for (const KorReportProjectHelper::Layer1D & l : description.m_layers1D) {
		Panelo::ConstructionLayer layer;
		layer.m_width = l.m_thickness;
		layer.m_name = QString::fromStdString(l.m_name);
		// These defaults stay in place when no material of the project carries the layer's name:
		// index 0 and a white fill.
		layer.m_materialIndex = 0;
		layer.m_hatchingType = 0;
		layer.m_color = Qt::white;
		// Layers know their material only by display name, so the lookup compares names and the
		// first match wins. Its position in the project's material list becomes the layer's
		// material index.
		const auto ref = std::find_if(refs.begin(), refs.end(),
			[&l](const KORVINA::MaterialReference & r) { return r.m_displayName == l.m_name; });
		if (ref != refs.end()) {
			layer.m_materialIndex = static_cast<int>(ref - refs.begin());
			// the swatch colour of the material list, opaque
			layer.m_color = QColor::fromRgb(QColor::fromRgba(ref->m_color.toARGB()).rgb());
		}
		layers.push_back(layer);
	}

	// The direction decides the fallback labels: left and right for layers along x, bottom and top
	// otherwise. They survive unless a matching interface below supplies a better text.
	const bool alongX = description.m_constructionType == KorReportProjectHelper::Construction1DX;
	QString first = alongX ? tr("left") : tr("bottom");
	QString second = alongX ? tr("right") : tr("top");
	for (const KORVINA::Interface & iface : project.m_conditions.m_interfaces) {
		// Unnamed interfaces are skipped because an empty name would equal an empty
		// m_leftInterface or m_rightInterface and label a side that has no interface.
		if (iface.m_name.empty())
			continue;
		if (iface.m_name == description.m_leftInterface)
			first = sideLabel(iface, first);
		else if (iface.m_name == description.m_rightInterface)
			second = sideLabel(iface, second);
	}

	m_graphicsViewConstruction->m_firstText = first;
	m_graphicsViewConstruction->m_secondText = second;
	m_graphicsViewConstruction->setData(this, layers, 1.0, 7, alongX);

	if (layers.isEmpty()) {
		// nothing to draw: no stray labels either
		for (QGraphicsItem * item : m_graphicsViewConstruction->scene()->items())
			item->hide();
		// The field then shows 0, which exportSketch() rejects, so an empty construction is not
		// exported unless a size is typed in.
		m_dimension = 0;
	}
	else {
		const QRectF bounds = m_graphicsViewConstruction->scene()->itemsBoundingRect();
		m_dimension = std::min(bounds.width(), bounds.height());
	}
	// The cast cuts off the fraction: a shorter edge of 412.7 appears as 412. exportSketch() later
	// reads this text, not the stored value.
	m_lineEditResolution->setText(QString("%1").arg(static_cast<int>(m_dimension)));
}


// Entered twice when the dialogs hook calls back: the outer call prepares the drawing and sets
// m_running, the inner one sees the flag and starts the real event loop.
int KorConstructionSketchExportDialog1D::exec() {
	// the default dialogs hook calls exec() of the dialog: run the loop itself then
	if (m_running)
		return QDialog::exec();
	updateDrawing();
	// The dialog may be executed repeatedly; the unique connection keeps onViewResized() from
	// being called several times for one resize.
	connect(m_graphicsViewConstruction, &Panelo::ConstructionView::resized,
		this, &KorConstructionSketchExportDialog1D::onViewResized, Qt::UniqueConnection);
	m_running = true;
	int result = QDialog::Rejected;
	try {
		result = Panelo::Dialogs::exec(*this);
	}
	catch (...) {
		// The flag must be cleared on this path too, otherwise the next exec() would skip
		// updateDrawing() and bypass the dialogs hook.
		m_running = false;
		throw;
	}
	m_running = false;
	return result;
}


void KorConstructionSketchExportDialog1D::on_pushButtonCopyToClipboard_clicked() {
	if (m_radioButtonPDF->isChecked()) {
		Panelo::Dialogs::critical(this, tr("Export error"), tr("Cannot copy PDF to clipboard."));
		return;
	}
	// The empty name tells exportSketch() to use the clipboard.
	exportSketch(QString());
	close();
}


void KorConstructionSketchExportDialog1D::on_pushButtonWriteToFile_clicked() {
	const QString projectFile = KorProjectHandler::instance() != nullptr
		? KorProjectHandler::instance()->projectFile() : QString();
	// The dialog's own overwrite question is turned off because the name chosen here is not final.
	// confirmedTarget() asks once the extension of the selected format has been appended.
	const QString fileName = Panelo::Dialogs::getSaveFileName(this, tr("Select output file"),
		QFileInfo(projectFile).absolutePath(), tr("Images (*.pdf *.svg *.emf *.png);;All files (*.*)"),
		QFileDialog::DontConfirmOverwrite | KorGuiUtils::fileDialogOptions());
	if (fileName.isEmpty())
		return;
	// the selected format decides the extension
	const QFileInfo info(fileName);
	// Only the part after the last dot is dropped: "wall.v2.png" with SVG selected is passed on as
	// "wall.v2" and ends up as "wall.v2.svg".
	exportSketch(info.absolutePath() + '/' + info.completeBaseName());
	close();
}


// The shorter edge counts, so a view of 800 x 500 gives 500. A size typed in before the resize is
// overwritten.
void KorConstructionSketchExportDialog1D::onViewResized(QRect rect) {
	m_dimension = std::min(rect.height(), rect.width());
	m_lineEditResolution->setText(QString("%1").arg(static_cast<int>(m_dimension)));
}


void KorConstructionSketchExportDialog1D::on_radioButtonPDF_clicked() {
	m_pushButtonCopyToClipboard->setEnabled(false);
}


void KorConstructionSketchExportDialog1D::on_radioButtonSVG_clicked() {
	// The SVG branch of exportSketch() has no clipboard path and always writes to a target file,
	// so copying is switched off for this format.
	m_pushButtonCopyToClipboard->setEnabled(false);
}


void KorConstructionSketchExportDialog1D::on_radioButtonEMF_clicked() {
	m_pushButtonCopyToClipboard->setEnabled(true);
}


void KorConstructionSketchExportDialog1D::on_radioButtonPNG_clicked() {
	m_pushButtonCopyToClipboard->setEnabled(true);
}


// Renders the preview scene in the checked format. The empty source rectangle passed to render()
// stands for the whole scene, which is scaled into the target square with its proportions kept.
void KorConstructionSketchExportDialog1D::exportSketch(const QString & fileName) {
	bool ok = false;
	// toUInt() fails on empty text, signs such as "-5" and fractions, which together with the zero
	// check leaves only positive whole numbers. The check applies to PDF as well, although its
	// page size is fixed.
	const unsigned int pixels = m_lineEditResolution->text().trimmed().toUInt(&ok);
	if (!ok || pixels == 0) {
		Panelo::Dialogs::critical(this, tr("Invalid input"), tr("Dimension must be a valid pixel size > 0."));
		return;
	}
	m_dimension = pixels;
	const double d = m_dimension;
	QGraphicsScene * scene = m_graphicsViewConstruction->scene();
	const bool toFile = !fileName.isEmpty();
	QString target = fileName;

	if (m_radioButtonEMF->isChecked()) {
		// confirmedTarget() appends the extension to target, so it must run before the device is
		// created with that name.
		if (toFile && !confirmedTarget(target, ".emf"))
			return;
		const QSize size(static_cast<int>(pixels), static_cast<int>(pixels));
		// The device is declared before the painter so that it outlives it; a painter must not
		// outlast the device it paints on.
		const std::unique_ptr<EmfPaintDevice> device(toFile ? new EmfPaintDevice(size, target) : new EmfPaintDevice(size));
		QPainter painter;
		bool written = painter.begin(device.get());
		if (written) {
			if (scene != nullptr)
				scene->render(&painter, QRectF(0, 0, d, d), QRectF(), Qt::KeepAspectRatio);
			written = finish(painter);
		}
		if (!written)
			showWriteError(target);
	}
	else if (m_radioButtonPDF->isChecked()) {
		if (!confirmedTarget(target, ".pdf"))
			return;
		QBuffer buffer;
		buffer.open(QIODevice::WriteOnly);
		QPdfWriter writer(&buffer);
		// ExactMatch keeps Qt from swapping the 200 mm square for a similar standard page size.
		// Page size, margins and resolution are set before painting begins, since they shape the
		// first page.
		writer.setPageSize(QPageSize(QSizeF(200, 200), QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
		writer.setTitle(projectTitle());
		writer.setPageMargins(QMarginsF(0, 0, 0, 0));
		writer.setResolution(72);
		QPainter painter;
		bool written = painter.begin(&writer);
		if (written) {
			if (scene != nullptr)
				scene->render(&painter, QRectF(0, 0, 200, 200), QRectF(), Qt::KeepAspectRatio);
			// The PDF is complete only after the painter has ended, so the buffer must not be read
			// before this.
			written = finish(painter);
		}
		if (written) {
			QByteArray data = buffer.data();
			// Converts 200 mm to points: 200 / 25.4 * 72 = 566.929...
			setExactPageBox(data, 200.0 / 25.4 * 72.0);
			written = replaceBy(target, data);
		}
		if (!written)
			showWriteError(target);
	}
	else if (m_radioButtonSVG->isChecked()) {
		if (!confirmedTarget(target, ".svg"))
			return;
		QBuffer buffer;
		buffer.open(QIODevice::WriteOnly);
		QSvgGenerator generator;
		generator.setOutputDevice(&buffer);
		generator.setTitle(projectTitle());
		// View box and size have the same edge, so one drawing unit equals one pixel. Both must be
		// set before the painter begins.
		generator.setViewBox(QRectF(0, 0, d, d));
		generator.setSize(QSize(static_cast<int>(pixels), static_cast<int>(pixels)));
		QPainter painter;
		bool written = painter.begin(&generator);
		if (written) {
			if (scene != nullptr)
				scene->render(&painter, QRectF(0, 0, d, d), QRectF(), Qt::KeepAspectRatio);
			written = finish(painter);
		}
		// The short circuit leaves an existing file untouched when painting failed.
		written = written && replaceBy(target, buffer.data());
		if (!written)
			showWriteError(target);
	}
	else {
		// Leaves a white margin of 2 % on each side: at 500 pixels m is 10 and the sketch gets the
		// 480 x 480 square inside.
		const double m = 0.02 * d;
		QPixmap pixmap(static_cast<int>(pixels), static_cast<int>(pixels));
		// a size beyond what can be allocated leaves a null pixmap
		bool written = !pixmap.isNull();
		if (written) {
			// A new pixmap has undefined content, so it is filled before anything is drawn.
			pixmap.fill(Qt::white);
			// The painter lives only in this block and thus has ended before the pixmap is saved
			// or copied.
			QPainter painter(&pixmap);
			if (scene != nullptr)
				scene->render(&painter, QRectF(m, m, d - 2 * m, d - 2 * m), QRectF(), Qt::KeepAspectRatio);
		}
		if (toFile) {
			if (!confirmedTarget(target, ".png"))
				return;
			QBuffer buffer;
			buffer.open(QIODevice::WriteOnly);
			written = written && pixmap.save(&buffer, "PNG") && replaceBy(target, buffer.data());
		}
		else if (written) {
			QGuiApplication::clipboard()->setPixmap(pixmap);
		}
		if (!written)
			showWriteError(target);
	}
}


// Appends the extension to the caller's string, also when it then returns false, so it must be
// called once per export. False means that the user declined to overwrite or that a running solver
// blocks the location; in the latter case the message has already been shown.
bool KorConstructionSketchExportDialog1D::confirmedTarget(QString & fileName, const char * extension) {
	fileName += QString::fromLatin1(extension);
	const QFileInfo info(fileName);
	if (info.exists() && !Panelo::Dialogs::question(this, tr("Confirm overwrite"),
		tr("The file '%1' exists already. Overwrite?").arg(info.fileName())))
	{
		return false;
	}
	// nothing is written where a running solver keeps its files
	const QString running = KorRunningSolverCheck::runningSolverAt(fileName);
	if (!running.isEmpty()) {
		Panelo::Dialogs::critical(this, tr("Export error"), running);
		return false;
	}
	return true;
}


void KorConstructionSketchExportDialog1D::showWriteError(const QString & fileName) {
	Panelo::Dialogs::critical(this, tr("Export error"), tr("The sketch could not be exported to '%1'.").arg(fileName));
}


QString KorConstructionSketchExportDialog1D::projectTitle() {
	const KorProjectHandler * handler = KorProjectHandler::instance();
	// File name with suffix but without directory, used as document title in PDF and SVG; empty
	// when there is no project handler.
	return handler != nullptr ? QFileInfo(handler->projectFile()).fileName() : QString();
}
