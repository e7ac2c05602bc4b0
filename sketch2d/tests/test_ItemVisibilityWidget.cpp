#include <gtest/gtest.h>

#include <QCheckBox>
#include <QSignalSpy>
#include <QtTest>

#include <PLANO/ItemVisibilityWidget.h>

using PLANO::ItemVisibilityWidget;
using PLANO::ObjectVisibilities;

TEST(ItemVisibilityWidget, StatesAndSignals) {
	ItemVisibilityWidget w;
	EXPECT_TRUE(w.visibilities() == ObjectVisibilities());	// all boxes checked: 0

	QSignalSpy spy(&w, &ItemVisibilityWidget::valueChanged);
	ObjectVisibilities v;
	v.m_outputs = 7;
	v.m_interfaces = 1;
	w.setVisibilities(v);
	EXPECT_EQ(spy.count(), 2);	// one signal per changed box
	const ObjectVisibilities read = w.visibilities();
	EXPECT_EQ(read.m_outputs, 2);
	EXPECT_EQ(read.m_interfaces, 1);
	EXPECT_EQ(read.m_materials, 0);

	spy.clear();
	w.setVisibilities(read);
	EXPECT_EQ(spy.count(), 0);

	// the "Field conditions" box is the fifth from the top but sets the fifth state
	QCheckBox * sources = w.findChild<QCheckBox *>("checkBoxSources");
	ASSERT_NE(sources, nullptr);
	EXPECT_EQ(sources->text(), "Field conditions");
	QTest::mouseClick(sources, Qt::LeftButton);	// checked -> unchecked
	ASSERT_EQ(spy.count(), 1);
	const ObjectVisibilities emitted = spy.at(0).at(0).value<ObjectVisibilities>();
	EXPECT_EQ(emitted.m_fieldConditions, 2);
	EXPECT_EQ(emitted.m_outputs, 2);
	EXPECT_EQ(emitted.m_contactConditions, 0);
}
