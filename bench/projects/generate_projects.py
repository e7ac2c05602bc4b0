#!/usr/bin/env python3
"""Writes the benchmark projects of this folder (run once; the output is committed).

ThermalBridge2D: 91 x 171 cells, heat only, ten days: an outer wall of masonry with exterior
insulation that a masonry ledge crosses (five-point stencil, 15,561 unknowns).
Block3D: 25 x 25 x 26 cells, heat only, three hours: a masonry block with an insulated corner
(seven-point stencil, 16,250 unknowns).
DetailHM2D: 50 x 100 cells, coupled heat and moisture, 30 days: render, capillary brick and
interior plaster with a brick joint bridging the render (10,000 unknowns).
"""
import os
import shutil

HERE = os.path.dirname(os.path.abspath(__file__))
EXAMPLES = os.path.join(HERE, '..', '..', 'examples')


def widths(parts):
	values = []
	for count, width in parts:
		values += [width] * count
	return values


def steps(parts):
	return ' '.join('%g' % v for v in widths(parts))


def centre(parts, index):
	"""The centre of element index (from 0) along one direction, in m."""
	values = widths(parts)
	return sum(values[:index]) + 0.5 * values[index]


def assignment(kind, location, reference, rng):
	return ('\t\t<Assignment type="%s" location="%s">\n\t\t\t<Reference>%s</Reference>\n'
			'\t\t\t<Range>%s</Range>\n\t\t</Assignment>\n' % (kind, location, reference, rng))


def pointOutput(reference, x, y, z):
	"""An output at a point (the centre of the element it lies in): the form the editor writes, so
	that opening the project asks for no upgrade of single-element outputs."""
	return ('\t\t<Assignment type="Output" location="Coordinate">\n\t\t\t<Reference>%s</Reference>\n'
			'\t\t\t<ZEK:Point3D>%s %s %s</ZEK:Point3D>\n\t\t</Assignment>\n'
			% (reference, '%.12g' % x, '%.12g' % y, '%.12g' % z))


HEAT_CONDITIONS = '''	<Conditions>
		<Interfaces>
			<Interface name="Outside" type="Detailed">
				<BCReference>OutsideHeat</BCReference>
			</Interface>
			<Interface name="Inside" type="Detailed">
				<BCReference>InsideHeat</BCReference>
			</Interface>
		</Interfaces>
		<ClimateConditions>
			<ClimateCondition name="OutsideTemperature" type="Temperature" kind="Constant">
				<ZEK:Parameter name="ConstantValue" unit="C">-5</ZEK:Parameter>
			</ClimateCondition>
			<ClimateCondition name="RoomTemperature" type="Temperature" kind="Constant">
				<ZEK:Parameter name="ConstantValue" unit="C">20</ZEK:Parameter>
			</ClimateCondition>
		</ClimateConditions>
		<BoundaryConditions>
			<BoundaryCondition name="OutsideHeat" type="HeatConduction" kind="Exchange">
				<ZEK:Parameter name="ExchangeCoefficient" unit="W/m2K">25</ZEK:Parameter>
				<CCReference type="Temperature">OutsideTemperature</CCReference>
			</BoundaryCondition>
			<BoundaryCondition name="InsideHeat" type="HeatConduction" kind="Exchange">
				<ZEK:Parameter name="ExchangeCoefficient" unit="W/m2K">8</ZEK:Parameter>
				<CCReference type="Temperature">RoomTemperature</CCReference>
			</BoundaryCondition>
		</BoundaryConditions>
	</Conditions>
'''

HM_CONDITIONS = '''	<Conditions>
		<Interfaces>
			<Interface name="Outside" type="Detailed">
				<BCReference>OutsideHeat</BCReference>
				<BCReference>OutsideVapour</BCReference>
			</Interface>
			<Interface name="Inside" type="Detailed">
				<BCReference>InsideHeat</BCReference>
				<BCReference>InsideVapour</BCReference>
			</Interface>
		</Interfaces>
		<ClimateConditions>
			<ClimateCondition name="RoomTemperature" type="Temperature" kind="Constant">
				<ZEK:Parameter name="ConstantValue" unit="C">20</ZEK:Parameter>
			</ClimateCondition>
			<ClimateCondition name="RoomHumidity" type="RelativeHumidity" kind="Constant">
				<ZEK:Parameter name="ConstantValue" unit="%">50</ZEK:Parameter>
			</ClimateCondition>
		</ClimateConditions>
		<BoundaryConditions>
			<BoundaryCondition name="OutsideHeat" type="HeatConduction" kind="Exchange">
				<ZEK:Parameter name="ExchangeCoefficient" unit="W/m2K">17</ZEK:Parameter>
				<CCReference type="Temperature">[current location]::Temperature</CCReference>
			</BoundaryCondition>
			<BoundaryCondition name="OutsideVapour" type="VaporDiffusion" kind="Exchange">
				<ZEK:Parameter name="ExchangeCoefficient" unit="s/m">7.5e-8</ZEK:Parameter>
				<CCReference type="Temperature">[current location]::Temperature</CCReference>
				<CCReference type="RelativeHumidity">[current location]::RelativeHumidity</CCReference>
			</BoundaryCondition>
			<BoundaryCondition name="InsideHeat" type="HeatConduction" kind="Exchange">
				<ZEK:Parameter name="ExchangeCoefficient" unit="W/m2K">8</ZEK:Parameter>
				<CCReference type="Temperature">RoomTemperature</CCReference>
			</BoundaryCondition>
			<BoundaryCondition name="InsideVapour" type="VaporDiffusion" kind="Exchange">
				<ZEK:Parameter name="ExchangeCoefficient" unit="s/m">3e-8</ZEK:Parameter>
				<CCReference type="Temperature">RoomTemperature</CCReference>
				<CCReference type="RelativeHumidity">RoomHumidity</CCReference>
			</BoundaryCondition>
		</BoundaryConditions>
	</Conditions>
'''


def project(name, comment, module, duration, defaults, climateFile, maxStep, materials, xs, ys, zs,
			conditions, outputFile, assignments):
	head = '''<?xml version="1.0" encoding="UTF-8" ?>
<KorvinaProject fileVersion="6.1">
	<ProjectInfo created="Thu Dec 17 21:30:00 2026" lastEdited="Thu Dec 17 21:30:00 2026">
		<Comment>%s</Comment>
		<ProjectName>%s</ProjectName>
	</ProjectInfo>
	<DirectoryPlaceholders>
		<Placeholder name="Material Database">${Project Directory}/materials</Placeholder>
%s	</DirectoryPlaceholders>
	<Init>
		<SimulationParameter>
			<BalanceEquationModule>%s</BalanceEquationModule>
			<Interval>
				<ZEK:Parameter name="Start" unit="d">0</ZEK:Parameter>
				<ZEK:Parameter name="Duration" unit="%s">%s</ZEK:Parameter>
			</Interval>
			<StartYear>2021</StartYear>
%s%s		</SimulationParameter>
%s	</Init>
	<Materials>
%s	</Materials>
	<Discretization>
		<XSteps unit="m">%s</XSteps>
		<YSteps unit="m">%s</YSteps>
		<ZSteps unit="m">%s</ZSteps>
	</Discretization>
''' % (comment, name,
	   '\t\t<Placeholder name="Climate Database">${Project Directory}/climate</Placeholder>\n' if climateFile else '',
	   module, duration[1], duration[0],
	   '\t\t\t<ClimateDataFilePath>${Climate Database}/%s</ClimateDataFilePath>\n' % climateFile if climateFile else '',
	   defaults,
	   ('\t\t<SolverParameter>\n\t\t\t<ZEK:Parameter name="MaxTimeStep" unit="min">%d</ZEK:Parameter>\n'
		'\t\t</SolverParameter>\n' % maxStep) if maxStep else '',
	   materials, xs, ys, zs)
	outputs = '''	<Outputs>
		<ZEK:Unit name="TimeUnit">h</ZEK:Unit>
		<OutputGrids>
			<OutputGrid name="Hourly">
				<Interval>
					<ZEK:Parameter name="Start" unit="d">0</ZEK:Parameter>
					<ZEK:Parameter name="StepSize" unit="h">1</ZEK:Parameter>
					<ZEK:Parameter name="End" unit="%s">%s</ZEK:Parameter>
				</Interval>
			</OutputGrid>
		</OutputGrids>
		<OutputFiles>
%s		</OutputFiles>
	</Outputs>
''' % (duration[1], duration[0], outputFile)
	text = head + conditions + outputs + '\t<Assignments>\n' + ''.join(assignments) + '\t</Assignments>\n</KorvinaProject>\n'
	folder = os.path.join(HERE, name)
	os.makedirs(os.path.join(folder, 'materials'), exist_ok=True)
	with open(os.path.join(folder, name + '.k6p'), 'w', newline='\n') as f:
		f.write(text)
	return folder


def copyFiles(folder, sub, source, files):
	os.makedirs(os.path.join(folder, sub), exist_ok=True)
	for f in files:
		shutil.copy(os.path.join(EXAMPLES, source, sub, f), os.path.join(folder, sub, f))


def output(name, quantity, unit, space):
	return ('\t\t\t<OutputFile name="%s">\n\t\t\t\t<Quantity unit="%s">%s</Quantity>\n'
			'\t\t\t\t<TimeType>None</TimeType>\n\t\t\t\t<SpaceType>%s</SpaceType>\n'
			'\t\t\t\t<OutputGrid>Hourly</OutputGrid>\n\t\t\t</OutputFile>\n' % (name, unit, quantity, space))


HEAT_MATERIALS = '''		<MaterialReference name="Render [2001]" color="#c0c0a0" hatchCode="3">${Material Database}/Render_2001.m6</MaterialReference>
		<MaterialReference name="Masonry [2002]" color="#b04020" hatchCode="5">${Material Database}/Masonry_2002.m6</MaterialReference>
		<MaterialReference name="Insulation [2003]" color="#f0e020" hatchCode="7">${Material Database}/Insulation_2003.m6</MaterialReference>
'''
HEAT_DEFAULTS = ('\t\t\t<LambdaSelection>LambdaDry</LambdaSelection>\n'
				 '\t\t\t<DefaultInitialCondition name="DefaultTemperature" unit="C">20</DefaultInitialCondition>\n')
HEAT_FILES = ['Render_2001.m6', 'Masonry_2002.m6', 'Insulation_2003.m6']


def thermalBridge2D():
	# x: render 5 x 2 mm, insulation 40 x 2.5 mm, masonry 46 x 5 mm (91 columns)
	xParts = [(5, 0.002), (40, 0.0025), (46, 0.005)]
	yParts = [(171, 0.005)]
	xs = steps(xParts)
	ys = steps(yParts)
	outputs = output('HeatFluxInside', 'FluxHeatConduction', 'W/m2', 'Mean') + \
		output('TemperatureInsideSurface', 'Temperature', 'C', 'Single')
	a = [assignment('Material', 'Element', 'Render [2001]', '0 0 4 170'),
		 assignment('Material', 'Element', 'Insulation [2003]', '5 0 44 170'),
		 assignment('Material', 'Element', 'Masonry [2002]', '45 0 90 170'),
		 # the ledge: masonry through the insulation
		 assignment('Material', 'Element', 'Masonry [2002]', '5 70 44 100'),
		 assignment('Interface', 'Left', 'Outside', '0 0 0 170'),
		 assignment('Interface', 'Right', 'Inside', '90 0 90 170'),
		 assignment('Output', 'Right', 'HeatFluxInside', '90 0 90 170'),
		 pointOutput('TemperatureInsideSurface', centre(xParts, 90), centre(yParts, 85), 0.5)]
	folder = project('ThermalBridge2D', 'Benchmark: 2D thermal bridge, heat only.', 'BEHeat', ('10', 'd'),
					 HEAT_DEFAULTS, None, 60, HEAT_MATERIALS, xs, ys, '1', HEAT_CONDITIONS, outputs, a)
	copyFiles(folder, 'materials', 'Wall1D', HEAT_FILES)


def block3D():
	xs = steps([(5, 0.004), (20, 0.01)])
	ys = steps([(25, 0.01)])
	zs = steps([(26, 0.01)])
	outputs = output('HeatFluxInside', 'FluxHeatConduction', 'W/m2', 'Mean')
	a = [assignment('Material', 'Element', 'Masonry [2002]', '0 0 0 24 24 25'),
		 assignment('Material', 'Element', 'Insulation [2003]', '0 0 0 4 12 12'),
		 assignment('Interface', 'Left', 'Outside', '0 0 0 0 24 25'),
		 assignment('Interface', 'Right', 'Inside', '24 0 0 24 24 25'),
		 assignment('Output', 'Right', 'HeatFluxInside', '24 0 0 24 24 25')]
	folder = project('Block3D', 'Benchmark: 3D block with an insulated corner, heat only.', 'BEHeat', ('3', 'h'),
					 HEAT_DEFAULTS, None, 0, HEAT_MATERIALS, xs, ys, zs, HEAT_CONDITIONS, outputs, a)
	copyFiles(folder, 'materials', 'Wall1D', HEAT_FILES)


def detailHM2D():
	# x: render 8 (graded), brick 34 x 10 mm, plaster 8 x 2 mm (50 columns); y: 100 x 5 mm
	xParts = [(2, 0.0005), (2, 0.001), (4, 0.002), (34, 0.01), (8, 0.002)]
	yParts = [(100, 0.005)]
	xs = steps(xParts)
	ys = steps(yParts)
	outputs = output('MoistureMassWall', 'MoistureMassDensity', 'kg/m3', 'Mean') + \
		output('RelativeHumidityInsideSurface', 'RelativeHumidity', '%', 'Single')
	a = [assignment('Material', 'Element', 'Exterior render [4001]', '0 0 7 99'),
		 assignment('Material', 'Element', 'Capillary brick [4002]', '8 0 41 99'),
		 # a brick joint reaching the facade
		 assignment('Material', 'Element', 'Capillary brick [4002]', '4 45 7 54'),
		 assignment('Material', 'Element', 'Interior plaster [4003]', '42 0 49 99'),
		 assignment('Interface', 'Left', 'Outside', '0 0 0 99'),
		 assignment('Interface', 'Right', 'Inside', '49 0 49 99'),
		 assignment('Output', 'Element', 'MoistureMassWall', '0 0 49 99'),
		 pointOutput('RelativeHumidityInsideSurface', centre(xParts, 49), centre(yParts, 50), 0.5)]
	materials = '''		<MaterialReference name="Exterior render [4001]" color="#d0c8a0" hatchCode="3">${Material Database}/Render_4001.m6</MaterialReference>
		<MaterialReference name="Capillary brick [4002]" color="#b04020" hatchCode="5">${Material Database}/CapillaryBrick_4002.m6</MaterialReference>
		<MaterialReference name="Interior plaster [4003]" color="#f0f0e8" hatchCode="3">${Material Database}/InteriorPlaster_4003.m6</MaterialReference>
'''
	folder = project('DetailHM2D', 'Benchmark: 2D detail, coupled heat and moisture.', 'BEHeatMoisture', ('30', 'd'),
					 '\t\t\t<DefaultInitialCondition name="DefaultTemperature" unit="C">20</DefaultInitialCondition>\n'
					 '\t\t\t<DefaultInitialCondition name="DefaultRelativeHumidity" unit="%">80</DefaultInitialCondition>\n',
					 'SampleTown.wac', 0, materials, xs, ys, '1', HM_CONDITIONS, outputs, a)
	copyFiles(folder, 'materials', 'WallHM', ['Render_4001.m6', 'CapillaryBrick_4002.m6', 'InteriorPlaster_4003.m6'])
	copyFiles(folder, 'climate', 'WallHM', ['SampleTown.wac'])


if __name__ == '__main__':
	thermalBridge2D()
	block3D()
	detailHM2D()
