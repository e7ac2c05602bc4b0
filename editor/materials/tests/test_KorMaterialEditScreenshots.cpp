#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QGuiApplication>
#include <QLocale>
#include <QTabWidget>

#include "EditorTestPaths.h"
#include "KorMaterialEditDialog.h"
#include "KorMaterialEditWidget.h"
#include "KorSettings.h"
#include "MaterialEditFixtures.h"

using namespace MaterialEditFixtures;

namespace {

/*! Numbers as the language handler shows them in English, while the object lives. */
class EnglishNumbers {
public:
	EnglishNumbers() {
		QLocale english(QLocale::English);
		english.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
		QLocale::setDefault(english);
	}
	~EnglishNumbers() { QLocale::setDefault(m_previous); }
	EnglishNumbers(const EnglishNumbers &) = delete;
	EnglishNumbers & operator=(const EnglishNumbers &) = delete;
private:
	const QLocale m_previous;
};

/*! The material editor in English, under xvfb-run only (screenshots). */
class KorMaterialEditScreenshots : public ::testing::Test {
protected:
	void SetUp() override {
		if (QGuiApplication::platformName() != "xcb")
			GTEST_SKIP() << "screenshots are taken under xvfb-run only";
		m_dialog.setLanguage("en");
	}

	std::unique_ptr<KorSettings>	m_settings = makeSettings(QString(), QString());
	const EnglishNumbers			m_english;
	KorMaterialEditDialog			m_dialog{ nullptr };
};

} // namespace

TEST_F(KorMaterialEditScreenshots, EditorOnItsMoistureStoragePage) {
	m_dialog.resize(1200, 800);
	PORA::Material brick = hygrothermalMaterial();
	brick.m_identification.m_producer.setString("Example brickworks", "en");
	brick.m_identification.m_date = "05.03.2019";
	brick.m_identification.m_comments.setString("Solid clay brick, fired, for masonry walls.", "en");
	m_dialog.editWidget()->setMaterial(brick);
	QTabWidget * tabs = m_dialog.findChild<QTabWidget *>("tabWidget");
	tabs->setCurrentWidget(m_dialog.findChild<QWidget *>("tabMoistureStorage"));
	m_dialog.show();
	QCoreApplication::processEvents();
	QDir().mkpath(KORVINA_SCREENSHOT_DIR);
	EXPECT_TRUE(m_dialog.grab().save(QString(KORVINA_SCREENSHOT_DIR) + "/KorMaterialEditDialog_moistureStorage.png"));

	tabs->setCurrentIndex(0);
	QCoreApplication::processEvents();
	EXPECT_TRUE(m_dialog.grab().save(QString(KORVINA_SCREENSHOT_DIR) + "/KorMaterialEditDialog_identification.png"));
	m_dialog.hide();
}


namespace {

/*! What a user would see wrong in the material's core properties and flags: a label, a check box
	or a button narrower than its text, two of them overlapping, one hidden in part (unless the
	pane scrolls sideways to it). */
QStringList headerFaults(QWidget & header, bool scrollsSideways) {
	QStringList faults;
	std::vector<std::pair<QString, QRect>> shown;
	for (QWidget * w : header.findChildren<QWidget *>()) {
		if (!w->isVisibleTo(&header))
			continue;
		QString text;
		int needed = 0;
		if (QLabel * l = qobject_cast<QLabel *>(w)) {
			if (l->text().isEmpty() || l->text() == "...")
				continue;
			text = l->text();
			needed = l->fontMetrics().horizontalAdvance(text);
			if (l->contentsRect().width() + 1 < needed)
				faults << QString("label '%1' cut (%2 < %3)").arg(text).arg(l->contentsRect().width()).arg(needed);
		}
		else if (QAbstractButton * b = qobject_cast<QAbstractButton *>(w)) {
			if (b->text().isEmpty() || (qobject_cast<QCheckBox *>(b) == nullptr && qobject_cast<QPushButton *>(b) == nullptr))
				continue;
			text = b->text();
			if (b->width() < b->sizeHint().width())
				faults << QString("'%1' cut (%2 < %3)").arg(text).arg(b->width()).arg(b->sizeHint().width());
		}
		else
			continue;
		// the visible part of the control within the pane
		const QRect r(w->mapTo(&header, QPoint(0, 0)), w->size());
		if (!scrollsSideways && w->visibleRegion().boundingRect() != w->rect())
			faults << QString("'%1' hidden in part").arg(text);
		for (const auto & other : shown)
			if (other.second.intersects(r))
				faults << QString("'%1' overlaps '%2'").arg(text, other.first);
		shown.emplace_back(text, r);
	}
	return faults;
}

} // namespace


/*! The editor's core properties and flags at the small sizes the dialog may take (the smallest
	it allows, the sizes of small screens): their whole height in view, every label, check box and
	button whole (or, in the narrowest window, reached by scrolling sideways), none over another. */
TEST_F(KorMaterialEditScreenshots, CorePropertiesStayReadableInASmallWindow) {
	m_dialog.editWidget()->setMaterial(hygrothermalMaterial());
	m_dialog.show();
	QCoreApplication::processEvents();
	QWidget * header = m_dialog.findChild<QWidget *>("groupBox")->parentWidget();
	ASSERT_NE(header, nullptr);
	QDir().mkpath(KORVINA_SCREENSHOT_DIR);
	for (const QSize size : { QSize(0, 0), QSize(800, 560), QSize(1000, 600) }) {
		const QSize shown = size.expandedTo(m_dialog.minimumSizeHint()).expandedTo(m_dialog.minimumSize());
		SCOPED_TRACE(QString("%1x%2").arg(shown.width()).arg(shown.height()).toStdString());
		m_dialog.resize(shown);
		for (int i = 0; i < 3; ++i)
			QCoreApplication::processEvents();
		// the pane never scrolls downwards: the splitter leaves it its height
		const QAbstractScrollArea * area = qobject_cast<QAbstractScrollArea *>(header->parentWidget()->parentWidget());
		ASSERT_NE(area, nullptr);
		EXPECT_FALSE(area->verticalScrollBar()->isVisible());
		const QStringList faults = headerFaults(*header, area->horizontalScrollBar()->isVisible());
		EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
		EXPECT_TRUE(m_dialog.grab().save(QString(KORVINA_SCREENSHOT_DIR) + QString("/KorMaterialEditDialog_small_%1x%2.png")
			.arg(m_dialog.width()).arg(m_dialog.height())));
	}
	m_dialog.hide();
}
