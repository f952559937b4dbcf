<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="en_US">
<context>
    <name>Orlune::TServer</name>
    <message>
        <source>Confirm</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>UndoMerge</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Succeeded</source>
        <translation>Succeeded</translation>
    </message>
    <message>
        <source>ErrorAWHJRPNI</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Caution</source>
        <translation>Caution</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>All</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Today</translation>
    </message>
    <message>
        <source>ThisWeek</source>
        <translation>This week</translation>
    </message>
    <message>
        <source>StartTime</source>
        <translation>Start time</translation>
    </message>
    <message>
        <source>EndTime</source>
        <translation>End time</translation>
    </message>
    <message>
        <source>CurrentTimeInvalidbeymBcDyFi</source>
        <translation>The current time is not valid.</translation>
    </message>
    <message>
        <source>EndTimeShallNotBeEarEUqSOeEc</source>
        <translation>The end time shall not be earlier than the start time.</translation>
    </message>
    <message>
        <source>Year</source>
        <translation>Year</translation>
    </message>
    <message>
        <source>Jan</source>
        <translation>Jan</translation>
    </message>
    <message>
        <source>Feb</source>
        <translation>Feb</translation>
    </message>
    <message>
        <source>Mar</source>
        <translation>Mar</translation>
    </message>
    <message>
        <source>Apr</source>
        <translation>Apr</translation>
    </message>
    <message>
        <source>May</source>
        <translation>May</translation>
    </message>
    <message>
        <source>Jun</source>
        <translation>Jun</translation>
    </message>
    <message>
        <source>Jul</source>
        <translation>Jul</translation>
    </message>
    <message>
        <source>Aug</source>
        <translation>Aug</translation>
    </message>
    <message>
        <source>Sep</source>
        <translation>Sep</translation>
    </message>
    <message>
        <source>Oct</source>
        <translation>Oct</translation>
    </message>
    <message>
        <source>Nov</source>
        <translation>Nov</translation>
    </message>
    <message>
        <source>Dec</source>
        <translation>Dec</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Minimize</translation>
    </message>
    <message>
        <source>Maximize</source>
        <translation>Maximize</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restore</translation>
    </message>
</context>
<context>
    <name>Orlune::DialogUnit</name>
    <message>
        <source>FromTheUnittJoCGSKnIx</source>
        <translation>Units</translation>
    </message>
    <message>
        <source>ConfirmEBjopEoo</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>UndoMerge</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>CIquFpdCl</source>
        <translation>Celsius (°C)</translation>
    </message>
    <message>
        <source>KelvinKIVkWAcJKgFbyePT</source>
        <translation>Kelvin (K)</translation>
    </message>
    <message>
        <source>DegreesFahrenheitlIhrczCprZa</source>
        <translation>Fahrenheit (°F)</translation>
    </message>
    <message>
        <source>meterName</source>
        <translation>Metre (m)</translation>
    </message>
    <message>
        <source>feetName</source>
        <translation>Foot (ft)</translation>
    </message>
    <message>
        <source>M</source>
        <translation>Metre</translation>
    </message>
    <message>
        <source>Feet</source>
        <translation>Foot</translation>
    </message>
</context>
<context>
    <name>DialogUnit</name>
    <message>
        <source>DialogUnit</source>
        <translation>Units</translation>
    </message>
    <message>
        <source>TemperatureMeasurementUnit</source>
        <translation>Temperature unit</translation>
    </message>
    <message>
        <source>FromTheUnittJoCGSKnIx</source>
        <translation>Distance unit</translation>
    </message>
</context>
<context>
    <name>Orlune::GasLossCalcDialog</name>
    <message>
        <source>Calculate for loss oName</source>
        <translation>Loss calculation</translation>
    </message>
</context>
<context>
    <name>GasLossCalcDialog</name>
    <message>
        <source>GasLossCalcDialog</source>
        <translation>Loss calculation</translation>
    </message>
    <message>
        <source>The currency TypeName</source>
        <translation>Currency</translation>
    </message>
    <message>
        <source>unit-priceName</source>
        <translation>Unit price</translation>
    </message>
    <message>
        <source>Injection exceeds raMsg</source>
        <translation>The value is out of range.</translation>
    </message>
    <message>
        <source>Calculatory periodName</source>
        <translation>Period</translation>
    </message>
    <message>
        <source>ConfirmEBjopEoo</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>UndoMerge</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>Orlune::FeedbackDialog</name>
    <message>
        <source>FeedbackhiicnNpIpOiwscvV</source>
        <translation>Feedback</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>ScanleewlmQNam</source>
        <translation>Scan the code to reach our feedback channel.</translation>
    </message>
</context>
<context>
    <name>FeedbackDialog</name>
    <message>
        <source>DearUserstbxzVCnShbAVtNDf</source>
        <translation>Dear user,</translation>
    </message>
    <message>
        <source>ImSorryForTheTroubleORMEhkpw</source>
        <translation>We are sorry for the trouble. Tell us what happened and we will answer as soon as we can.</translation>
    </message>
    <message>
        <source>FeedbackChannelsBaiBzkeZEHJE</source>
        <translation>Feedback channels</translation>
    </message>
</context>
</TS>
