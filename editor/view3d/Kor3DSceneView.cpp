#include "Kor3DSceneView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>
#include <QOpenGLShaderProgram>
#include <QSurfaceFormat>
#include <QWheelEvent>

#include "KorDisplayLossCrashGuard.h"

namespace {

enum Program { P_Grid, P_Phong };

// uniform indices of the two programs
enum GridUniform { GU_WorldToView, GU_LineColor, GU_BackColor };
enum PhongUniform { PU_WorldToView, PU_LightSpaceMatrix, PU_LightPos, PU_ViewPos, PU_Opacity };

/*! Material opacity cap while an output is shown on top. */
const float OUTPUT_MATERIAL_CAP = 0.12f;
/*! Interface opacity cap while an output is shown on top. */
const float OUTPUT_INTERFACE_CAP = 0.18f;
/*! Material opacity cap of the auto-fade while initial or field conditions are shown. */
const float AUTO_FADE_CAP = 0.22f;
/*! Conditions are never filled fainter than this. */
const float CONDITION_MIN_OPACITY = 0.15f;

float clampedOpacity(float opacity) {
	return std::min(std::max(opacity, 0.05f), 1.0f);
}

QVector3D rgb(const QColor & c) {
	return QVector3D(float(c.redF()), float(c.greenF()), float(c.blueF()));
}

std::vector<X3D_KorvinaGeometrie::Box> visibleBoxes(const std::vector<X3D_KorvinaGeometrie::Box> & boxes,
	const std::set<std::string> & hidden)
{
	std::vector<X3D_KorvinaGeometrie::Box> visible;
	for (const X3D_KorvinaGeometrie::Box & b : boxes)
		if (hidden.count(b.m_name) == 0)
			visible.push_back(b);
	return visible;
}

std::vector<X3D_KorvinaGeometrie::Plane> visiblePlanes(const std::vector<X3D_KorvinaGeometrie::Plane> & planes,
	const std::set<std::string> & hidden)
{
	std::vector<X3D_KorvinaGeometrie::Plane> visible;
	for (const X3D_KorvinaGeometrie::Plane & p : planes)
		if (hidden.count(p.m_name) == 0)
			visible.push_back(p);
	return visible;
}

void setNameVisible(std::set<std::string> & hidden, const std::string & name, bool visible) {
	if (visible)
		hidden.erase(name);
	else
		hidden.insert(name);
}

} // namespace


Kor3DSceneView::Kor3DSceneView() :
	QOpenGLWindow(QOpenGLWindow::NoPartialUpdate)
{
	setFormat(requiredFormat());

	for (int key : { int(Qt::Key_W), int(Qt::Key_A), int(Qt::Key_S), int(Qt::Key_D), int(Qt::Key_Q), int(Qt::Key_E),
			int(Qt::Key_Shift) })
		m_input.registerKey(key);
	for (auto & l : m_layers)
		l.reset(new Kor3DMeshLayer);
	m_programs.emplace_back(":/shaders/lines.vert", ":/shaders/grid.frag",
		QStringList{ "worldToView", "lineColor", "backColor" });
	m_programs.emplace_back(":/shaders/phongShading.vert", ":/shaders/phongShading.frag",
		QStringList{ "worldToView", "lightSpaceMatrix", "lightPos", "viewPos", "opacity" });
}


QSurfaceFormat Kor3DSceneView::requiredFormat() {
	// 3.3 core, but not forward-compatible: the outlines use line width 2
	QSurfaceFormat format;
	format.setVersion(3, 3);
	format.setProfile(QSurfaceFormat::CoreProfile);
	format.setOption(QSurfaceFormat::DeprecatedFunctions);
	format.setDepthBufferSize(24);
	return format;
}


bool Kor3DSceneView::openGLAvailable() {
	// without a context the window would crash when it is first exposed, so this is asked first
	// (GL's set-up crashes when the display goes meanwhile)
	KorDisplayLossCrashGuard guard;
	QOpenGLContext context;
	context.setFormat(requiredFormat());
	if (!context.create())
		return false;
	return context.format().version() >= qMakePair(3, 3);
}


Kor3DSceneView::~Kor3DSceneView() {
	if (context() == nullptr)
		return;
	KorDisplayLossCrashGuard guard;
	makeCurrent();
	for (Kor3DProgram & p : m_programs)
		p.destroy();
	m_grid.destroy();
	for (auto & l : m_layers)
		l->destroyBuffers();
	doneCurrent();
}


// *** content ***

void Kor3DSceneView::setSceneData(const std::vector<X3D_KorvinaGeometrie::Box> & materials,
	const std::vector<X3D_KorvinaGeometrie::Plane> & interfaces,
	const std::vector<X3D_KorvinaGeometrie::Box> & initialConditions,
	const std::vector<X3D_KorvinaGeometrie::Box> & fieldConditions,
	const std::vector<X3D_KorvinaGeometrie::Plane> & contactConditions)
{
	m_materials = materials;
	m_interfaces = interfaces;
	m_initialConditions = initialConditions;
	m_fieldConditions = fieldConditions;
	m_contactConditions = contactConditions;
	m_hiddenMaterials.clear();
	m_hiddenInterfaces.clear();
	m_hiddenInitialConditions.clear();
	m_hiddenFieldConditions.clear();
	m_hiddenContactConditions.clear();
	// conditions start hidden
	for (const X3D_KorvinaGeometrie::Box & b : m_initialConditions)
		m_hiddenInitialConditions.insert(b.m_name);
	for (const X3D_KorvinaGeometrie::Box & b : m_fieldConditions)
		m_hiddenFieldConditions.insert(b.m_name);
	for (const X3D_KorvinaGeometrie::Plane & p : m_contactConditions)
		m_hiddenContactConditions.insert(p.m_name);
	for (Layer l : { L_Materials, L_Interfaces, L_InitialConditions, L_ContactConditions, L_FieldConditions })
		rebuildLayer(l);
	uploadLayers({ L_Materials, L_Interfaces, L_InitialConditions, L_ContactConditions, L_FieldConditions });
	resetView();
}


void Kor3DSceneView::rebuildLayer(Layer l) {
	switch (l) {
		case L_Materials:			m_layers[l]->setBoxes(visibleBoxes(m_materials, m_hiddenMaterials)); break;
		case L_Interfaces:			m_layers[l]->setSlabs(visiblePlanes(m_interfaces, m_hiddenInterfaces)); break;
		case L_InitialConditions:	m_layers[l]->setBoxes(visibleBoxes(m_initialConditions, m_hiddenInitialConditions)); break;
		case L_ContactConditions:	m_layers[l]->setSlabs(visiblePlanes(m_contactConditions, m_hiddenContactConditions)); break;
		case L_FieldConditions:		m_layers[l]->setBoxes(visibleBoxes(m_fieldConditions, m_hiddenFieldConditions)); break;
		default: break;
	}
}


void Kor3DSceneView::uploadLayers(std::initializer_list<Layer> layers) {
	if (context() == nullptr || !m_programs[P_Phong].program())
		return;
	KorDisplayLossCrashGuard guard;
	makeCurrent();
	for (Layer l : layers)
		m_layers[l]->updateBuffers(m_programs[P_Phong].program());
	doneCurrent();
}


void Kor3DSceneView::repaintWhenExposed() {
	if (isExposed())
		requestUpdate();
}


void Kor3DSceneView::setMaterialVisible(const std::string & name, bool visible) {
	setNameVisible(m_hiddenMaterials, name, visible);
	rebuildLayer(L_Materials);
	uploadLayers({ L_Materials });
	repaintWhenExposed();
}


void Kor3DSceneView::setInterfaceVisible(const std::string & name, bool visible) {
	if (!name.empty())
		setNameVisible(m_hiddenInterfaces, name, visible);
	rebuildLayer(L_Interfaces);
	uploadLayers({ L_Interfaces });
	repaintWhenExposed();
}


void Kor3DSceneView::setInitialConditionVisible(const std::string & name, bool visible) {
	setNameVisible(m_hiddenInitialConditions, name, visible);
	rebuildLayer(L_InitialConditions);
	uploadLayers({ L_InitialConditions });
	repaintWhenExposed();
}


void Kor3DSceneView::setFieldConditionVisible(const std::string & name, bool visible) {
	setNameVisible(m_hiddenFieldConditions, name, visible);
	rebuildLayer(L_FieldConditions);
	uploadLayers({ L_FieldConditions });
	repaintWhenExposed();
}


void Kor3DSceneView::setContactConditionVisible(const std::string & name, bool visible) {
	setNameVisible(m_hiddenContactConditions, name, visible);
	rebuildLayer(L_ContactConditions);
	uploadLayers({ L_ContactConditions });
	repaintWhenExposed();
}


void Kor3DSceneView::setOutputPreview(const X3D_KorvinaGeometrie::OutputPreview & preview) {
	std::vector<X3D_KorvinaGeometrie::Box> elements;
	for (const X3D_KorvinaGeometrie::OutputElementBox & e : preview.m_elementBoxes) {
		X3D_KorvinaGeometrie::Box b;
		b.m_size = e.m_size;
		b.m_origin = e.m_origin;
		b.m_color = e.m_color;
		elements.push_back(b);
	}
	std::vector<X3D_KorvinaGeometrie::Plane> sides;
	for (const X3D_KorvinaGeometrie::OutputSidePlane & s : preview.m_sidePlanes)
		sides.push_back(s.m_plane);
	std::vector<X3D_KorvinaGeometrie::Box> markers;
	for (const X3D_KorvinaGeometrie::OutputCoordinateMarker & m : preview.m_coordinateMarkers) {
		X3D_KorvinaGeometrie::Box b;
		for (int i = 0; i < 3; ++i)
			b.m_origin[i] = m.m_point[i] - m.m_size[i] / 2;
		b.m_size = m.m_size;
		b.m_color = m.m_color;
		markers.push_back(b);
	}
	m_layers[L_OutputElements]->setBoxes(elements);
	m_layers[L_OutputSides]->setPlanes(sides);
	m_layers[L_OutputCoordinates]->setBoxes(markers);
	uploadLayers({ L_OutputElements, L_OutputSides, L_OutputCoordinates });
	repaintWhenExposed();
}


void Kor3DSceneView::clearOutputPreview() {
	setOutputPreview(X3D_KorvinaGeometrie::OutputPreview());
}


// *** appearance ***

void Kor3DSceneView::setMaterialOpacity(float opacity) {
	m_materialOpacity = clampedOpacity(opacity);
	repaintWhenExposed();
}


void Kor3DSceneView::setInterfaceOpacity(float opacity) {
	m_interfaceOpacity = clampedOpacity(opacity);
	repaintWhenExposed();
}


void Kor3DSceneView::setInitialConditionOpacity(float opacity) {
	m_initialConditionOpacity = clampedOpacity(opacity);
	repaintWhenExposed();
}


void Kor3DSceneView::setFieldConditionOpacity(float opacity) {
	m_fieldConditionOpacity = clampedOpacity(opacity);
	repaintWhenExposed();
}


void Kor3DSceneView::setContactConditionOpacity(float opacity) {
	m_contactConditionOpacity = clampedOpacity(opacity);
	repaintWhenExposed();
}


void Kor3DSceneView::setBackgroundColor(const QColor & color) {
	m_backgroundColor = color;
	repaintWhenExposed();
}


void Kor3DSceneView::setGridColor(const QColor & color) {
	m_gridColor = color;
	repaintWhenExposed();
}


void Kor3DSceneView::setAutoFadeMaterials(bool autoFade) {
	m_autoFadeMaterials = autoFade;
	repaintWhenExposed();
}


bool Kor3DSceneView::anyOutputShown() const {
	return !m_layers[L_OutputElements]->isEmpty() || !m_layers[L_OutputSides]->isEmpty()
		|| !m_layers[L_OutputCoordinates]->isEmpty();
}


float Kor3DSceneView::effectiveMaterialOpacity() const {
	float e = m_materialOpacity;
	if (anyOutputShown())
		e = std::min(e, OUTPUT_MATERIAL_CAP);
	if (m_autoFadeMaterials && (!m_layers[L_InitialConditions]->isEmpty() || !m_layers[L_FieldConditions]->isEmpty()))
		e = std::min(e, AUTO_FADE_CAP);
	return e;
}


float Kor3DSceneView::effectiveInterfaceOpacity() const {
	return anyOutputShown() ? std::min(m_interfaceOpacity, OUTPUT_INTERFACE_CAP) : m_interfaceOpacity;
}


float Kor3DSceneView::conditionFillOpacity(float opacity) {
	return std::max(opacity, CONDITION_MIN_OPACITY);
}


QImage Kor3DSceneView::grabImage() {
	repaintWhenExposed();
	KorDisplayLossCrashGuard guard;
	return grabFramebuffer();
}


// *** drawing ***

bool Kor3DSceneView::event(QEvent * event) {
	// the window's platform set-up, its context's creation and first make-current on exposure and
	// every frame call into GL's and the display's libraries
	KorDisplayLossCrashGuard guard;
	return QOpenGLWindow::event(event);
}


void Kor3DSceneView::initializeGL() {
	for (Kor3DProgram & p : m_programs)
		p.create();
	m_gl = context()->versionFunctions<QOpenGLFunctions_3_3_Core>();
	if (m_gl == nullptr || !m_gl->initializeOpenGLFunctions()) {
		qWarning("The 3D preview needs OpenGL 3.3.");
		m_gl = nullptr;
		return;
	}
	m_gl->glEnable(GL_CULL_FACE);
	m_gl->glEnable(GL_DEPTH_TEST);
	m_gl->glEnable(GL_BLEND);
	m_gl->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
	m_grid.create(m_programs[P_Grid].program());
	for (auto & l : m_layers)
		l->createBuffers(m_programs[P_Phong].program());
}


void Kor3DSceneView::resizeGL(int width, int height) {
	m_projection.setToIdentity();
	m_projection.perspective(45.0f, float(width) / float(std::max(height, 1)), 0.1f, 1000.0f);
	updateViewMatrix();
}


void Kor3DSceneView::drawOverlay(std::initializer_list<Layer> layers, float fillOpacity) {
	QOpenGLShaderProgram * phong = m_programs[P_Phong].program();
	const int opacity = m_programs[P_Phong].uniform(PU_Opacity);
	m_gl->glDisable(GL_CULL_FACE);
	m_gl->glDisable(GL_DEPTH_TEST);
	m_gl->glDepthMask(GL_FALSE);
	phong->setUniformValue(opacity, fillOpacity);
	for (Layer l : layers)
		m_layers[l]->draw();
	m_gl->glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
	m_gl->glLineWidth(2.0f);
	phong->setUniformValue(opacity, 1.0f);
	for (Layer l : layers)
		m_layers[l]->draw();
	m_gl->glLineWidth(1.0f);
	m_gl->glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
	m_gl->glDepthMask(GL_TRUE);
	m_gl->glEnable(GL_DEPTH_TEST);
	m_gl->glEnable(GL_CULL_FACE);
}


void Kor3DSceneView::paintGL() {
	if (m_inputReceived)
		applyInput();
	if (m_gl == nullptr)
		return;

	const qreal ratio = devicePixelRatio();
	m_gl->glViewport(0, 0, int(std::floor(width() * ratio)), int(std::floor(height() * ratio)));
	m_gl->glEnable(GL_CULL_FACE);
	m_gl->glDisable(GL_DEPTH_TEST);
	m_gl->glClearColor(float(m_backgroundColor.redF()), float(m_backgroundColor.greenF()),
		float(m_backgroundColor.blueF()), 1.0f);
	m_gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

	// the grid first, without depth: it always lies behind the construction
	Kor3DProgram & grid = m_programs[P_Grid];
	if (grid.isLinked()) {
		grid.program()->bind();
		grid.program()->setUniformValue(grid.uniform(GU_WorldToView), m_worldToView);
		grid.program()->setUniformValue(grid.uniform(GU_LineColor), rgb(m_gridColor));
		grid.program()->setUniformValue(grid.uniform(GU_BackColor), rgb(m_backgroundColor));
		m_grid.draw();
		grid.program()->release();
	}

	m_gl->glEnable(GL_DEPTH_TEST);
	Kor3DProgram & phong = m_programs[P_Phong];
	if (phong.isLinked()) {
		QOpenGLShaderProgram * p = phong.program();
		p->bind();
		p->setUniformValue(phong.uniform(PU_WorldToView), m_worldToView);
		p->setUniformValue(phong.uniform(PU_LightSpaceMatrix), QMatrix4x4());
		p->setUniformValue(phong.uniform(PU_LightPos), QVector3D(200, 250, 150));
		p->setUniformValue(phong.uniform(PU_ViewPos), m_camera.translation());

		p->setUniformValue(phong.uniform(PU_Opacity), effectiveMaterialOpacity());
		m_layers[L_Materials]->draw();
		p->setUniformValue(phong.uniform(PU_Opacity), effectiveInterfaceOpacity());
		m_layers[L_Interfaces]->draw();
		p->setUniformValue(phong.uniform(PU_Opacity), m_contactConditionOpacity);
		m_layers[L_ContactConditions]->draw();
		if (!m_layers[L_InitialConditions]->isEmpty())
			drawOverlay({ L_InitialConditions }, conditionFillOpacity(m_initialConditionOpacity));
		if (!m_layers[L_FieldConditions]->isEmpty())
			drawOverlay({ L_FieldConditions }, conditionFillOpacity(m_fieldConditionOpacity));
		if (anyOutputShown())
			drawOverlay({ L_OutputElements, L_OutputSides, L_OutputCoordinates }, 0.8f);
		p->release();
	}
	pollInput();
}


// *** camera ***

void Kor3DSceneView::resetView() {
	const float m = std::numeric_limits<float>::max();
	QVector3D lower(m, m, m);
	QVector3D upper(-m, -m, -m);
	bool any = false;
	for (const auto & l : m_layers) {
		if (l->isEmpty())
			continue;
		any = true;
		const QVector3D a = l->boundsMin(), b = l->boundsMax();
		lower = QVector3D(std::min(lower.x(), a.x()), std::min(lower.y(), a.y()), std::min(lower.z(), a.z()));
		upper = QVector3D(std::max(upper.x(), b.x()), std::max(upper.y(), b.y()), std::max(upper.z(), b.z()));
	}
	if (!any) {
		lower = QVector3D(-1, -1, -1);
		upper = QVector3D(1, 1, 1);
	}
	m_sceneCenter = (lower + upper) / 2;
	const QVector3D extent = upper - lower;
	m_yaw = -35.0f;
	m_pitch = -22.0f;
	m_panOffset = QVector3D(0, 0, 0);
	m_sceneRadius = std::max(0.5f * extent.length(), 1.0f);
	m_cameraDistance = 3.1f * m_sceneRadius;
	m_model.reset();
	m_model.setTranslation(-m_sceneCenter);
	placeCamera();
	updateViewMatrix();
	repaintWhenExposed();
}


void Kor3DSceneView::placeCamera() {
	const QQuaternion q = QQuaternion::fromAxisAndAngle(QVector3D(0, 1, 0), m_yaw)
		* QQuaternion::fromAxisAndAngle(QVector3D(1, 0, 0), m_pitch);
	m_model.setTranslation(m_panOffset - m_sceneCenter);
	m_camera.reset();
	m_camera.setRotation(q);
	m_camera.setTranslation(q.rotatedVector(QVector3D(0, 0, m_cameraDistance)));
}


void Kor3DSceneView::updateViewMatrix() {
	m_worldToView = m_projection * m_camera.viewMatrix() * m_model.matrix();
}


void Kor3DSceneView::pollInput() {
	bool active = false;
	for (int key : { Qt::Key_W, Qt::Key_A, Qt::Key_S, Qt::Key_D, Qt::Key_Q, Qt::Key_E })
		active = active || m_input.isKeyHeld(key);
	if (!active && (m_input.isButtonHeld(Qt::RightButton) || m_input.isButtonHeld(Qt::MiddleButton)))
		active = QCursor::pos() != m_input.cursorPosition();
	if (!active)
		active = m_input.wheelSteps() != 0;
	if (active) {
		m_inputReceived = true;
		requestUpdate();
	}
}


void Kor3DSceneView::applyInput() {
	m_inputReceived = false;
	const bool shift = m_input.isKeyHeld(Qt::Key_Shift);
	const QQuaternion rotation = m_camera.rotation();
	const QVector3D right = rotation.rotatedVector(QVector3D(1, 0, 0));
	const QVector3D up = rotation.rotatedVector(QVector3D(0, 1, 0));

	QVector3D t(0, 0, 0);
	if (m_input.isKeyHeld(Qt::Key_A)) t -= right;
	if (m_input.isKeyHeld(Qt::Key_D)) t += right;
	if (m_input.isKeyHeld(Qt::Key_Q)) t -= up;
	if (m_input.isKeyHeld(Qt::Key_E)) t += up;
	if (!t.isNull()) {
		float speed = std::max(m_cameraDistance, 1.0f) * 0.015f;
		if (shift)
			speed *= 0.25f;
		m_panOffset += t * speed;
	}

	if (m_input.isKeyHeld(Qt::Key_W) || m_input.isKeyHeld(Qt::Key_S)) {
		const float f = shift ? 0.01f : 0.04f;
		if (m_input.isKeyHeld(Qt::Key_W))
			m_cameraDistance *= 1 - f;
		if (m_input.isKeyHeld(Qt::Key_S))
			m_cameraDistance *= 1 + f;
	}

	if (m_input.isButtonHeld(Qt::RightButton)) {
		const QPoint d = m_input.cursorMovement();
		m_yaw -= 0.4f * d.x();
		m_pitch = std::min(std::max(m_pitch - 0.4f * d.y(), -85.0f), 85.0f);
	}
	if (m_input.isButtonHeld(Qt::MiddleButton)) {
		const QPoint d = m_input.cursorMovement();
		const float s = std::max(m_cameraDistance, 1.0f) * 0.0025f;
		m_panOffset += right * (-d.x() * s);
		m_panOffset += up * (d.y() * s);
	}

	const int steps = m_input.takeWheelSteps();
	if (steps != 0) {
		const float base = float(shift ? 1 - (1 - m_wheelZoomFactor) * 0.25 : m_wheelZoomFactor);
		m_cameraDistance = float(double(m_cameraDistance) * std::pow(double(base), steps));
	}

	m_cameraDistance = std::min(std::max(m_cameraDistance, 0.1f * m_sceneRadius), 50.0f * m_sceneRadius);
	placeCamera();
	m_input.forgetReleased();
	updateViewMatrix();
}


void Kor3DSceneView::setWheelZoomFactor(double factor) {
	m_wheelZoomFactor = std::min(std::max(factor, 0.99), 0.9999);
}


// *** input events ***

void Kor3DSceneView::keyPressEvent(QKeyEvent * event) {
	m_input.onKeyPress(event);
	pollInput();
}


void Kor3DSceneView::keyReleaseEvent(QKeyEvent * event) {
	m_input.onKeyRelease(event);
	pollInput();
}


void Kor3DSceneView::mousePressEvent(QMouseEvent * event) {
	m_input.onMousePress(event);
	pollInput();
}


void Kor3DSceneView::mouseReleaseEvent(QMouseEvent * event) {
	m_input.onMouseRelease(event);
	pollInput();
}


void Kor3DSceneView::mouseMoveEvent(QMouseEvent * /*event*/) {
	pollInput();
}


void Kor3DSceneView::wheelEvent(QWheelEvent * event) {
	m_input.onWheel(event);
	pollInput();
}
