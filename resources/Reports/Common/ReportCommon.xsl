<?xml version="1.0" encoding="UTF-8"?>
<!--
  Shared parts of the Quorvelant report templates: date arithmetic on whole OLE day numbers (days since
  1899-12-30, the form the report parameters take), times of day, plan-entry hours, category paths, the texts of
  statuses and importance grades, and the page style. Texts in braces are report text keys; the program replaces
  them from Reports\Language\Reports<language>.txt after the transformation.

  Every sum over plan entries splits its list in halves, so the depth of the recursion grows with the logarithm
  of the number of entries and large plans stay within the processor's limits.
-->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">

  <xsl:key name="task-by-id" match="TASK" use="@ID"/>
  <xsl:key name="category-by-id" match="CATEGORY" use="@ID"/>
  <xsl:key name="entries-by-task" match="DAILY/DAY/PLANENTRY" use="@TASKID"/>
  <xsl:key name="day-by-date" match="DAILY/DAY" use="@DATE"/>

  <!-- A number, or 0 for an empty or non-numeric text. -->
  <xsl:template name="number-or-zero">
    <xsl:param name="value"/>
    <xsl:choose>
      <xsl:when test="number($value) = number($value)"><xsl:value-of select="number($value)"/></xsl:when>
      <xsl:otherwise>0</xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!--
    Hours with one decimal, rounded as the program's views round them: to a tenth, halves away from zero, the
    value first taken to a millionth of an hour (105 minutes make 1.8, 3 minutes 0.1, -0.25 makes -0.3).
  -->
  <xsl:template name="hours">
    <xsl:param name="value"/>
    <xsl:choose>
      <xsl:when test="number($value) = number($value)">
        <xsl:variable name="tenths" select="round(number($value) * 10000000) div 1000000"/>
        <xsl:variable name="rounded">
          <xsl:choose>
            <xsl:when test="$tenths &lt; 0"><xsl:value-of select="0 - floor(0.5 - $tenths)"/></xsl:when>
            <xsl:otherwise><xsl:value-of select="floor($tenths + 0.5)"/></xsl:otherwise>
          </xsl:choose>
        </xsl:variable>
        <xsl:value-of select="format-number(number($rounded) div 10, '0.0')"/>
      </xsl:when>
      <xsl:otherwise>0.0</xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- "%Y-%m-%d" to a whole OLE day number; NaN for a text that is not a date. -->
  <xsl:template name="date-to-day">
    <xsl:param name="date"/>
    <xsl:variable name="y0" select="number(substring($date, 1, 4))"/>
    <xsl:variable name="m" select="number(substring($date, 6, 2))"/>
    <xsl:variable name="d" select="number(substring($date, 9, 2))"/>
    <xsl:variable name="y" select="$y0 - number($m &lt;= 2)"/>
    <xsl:variable name="era" select="floor($y div 400)"/>
    <xsl:variable name="yoe" select="$y - $era * 400"/>
    <xsl:variable name="mp" select="($m + 9) mod 12"/>
    <xsl:variable name="doy" select="floor((153 * $mp + 2) div 5) + $d - 1"/>
    <xsl:variable name="doe" select="$yoe * 365 + floor($yoe div 4) - floor($yoe div 100) + $doy"/>
    <xsl:value-of select="$era * 146097 + $doe - 719468 + 25569"/>
  </xsl:template>

  <!-- A whole OLE day number to "%Y-%m-%d". -->
  <xsl:template name="day-to-date">
    <xsl:param name="day"/>
    <xsl:variable name="z" select="number($day) - 25569 + 719468"/>
    <xsl:variable name="era" select="floor($z div 146097)"/>
    <xsl:variable name="doe" select="$z - $era * 146097"/>
    <xsl:variable name="yoe" select="floor(($doe - floor($doe div 1460) + floor($doe div 36524) - floor($doe div 146096)) div 365)"/>
    <xsl:variable name="doy" select="$doe - (365 * $yoe + floor($yoe div 4) - floor($yoe div 100))"/>
    <xsl:variable name="mp" select="floor((5 * $doy + 2) div 153)"/>
    <xsl:variable name="d" select="$doy - floor((153 * $mp + 2) div 5) + 1"/>
    <xsl:variable name="m" select="$mp + 3 - 12 * number($mp &gt;= 10)"/>
    <xsl:variable name="y" select="$yoe + $era * 400 + number($m &lt;= 2)"/>
    <xsl:value-of select="concat(format-number($y, '0000'), '-', format-number($m, '00'), '-', format-number($d, '00'))"/>
  </xsl:template>

  <!-- The weekday of a whole OLE day number as a report text key. -->
  <xsl:template name="weekday-name">
    <xsl:param name="day"/>
    <xsl:variable name="w" select="(number($day) + 6) mod 7"/>
    <xsl:choose>
      <xsl:when test="$w = 0">{REP_SUNDAY}</xsl:when>
      <xsl:when test="$w = 1">{REP_MONDAY}</xsl:when>
      <xsl:when test="$w = 2">{REP_TUESDAY}</xsl:when>
      <xsl:when test="$w = 3">{REP_WEDNESDAY}</xsl:when>
      <xsl:when test="$w = 4">{REP_THURSDAY}</xsl:when>
      <xsl:when test="$w = 5">{REP_FRIDAY}</xsl:when>
      <xsl:otherwise>{REP_SATURDAY}</xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- "Monday, 2024-03-04" for a whole OLE day number. -->
  <xsl:template name="day-title">
    <xsl:param name="day"/>
    <xsl:call-template name="weekday-name"><xsl:with-param name="day" select="$day"/></xsl:call-template>
    <xsl:text>, </xsl:text>
    <xsl:call-template name="day-to-date"><xsl:with-param name="day" select="$day"/></xsl:call-template>
  </xsl:template>

  <!-- "%H:%M" to minutes after midnight; a missing or unreadable time is 0. -->
  <xsl:template name="minutes">
    <xsl:param name="time"/>
    <xsl:variable name="h" select="number(substring-before($time, ':'))"/>
    <xsl:variable name="m" select="number(substring-after($time, ':'))"/>
    <xsl:choose>
      <xsl:when test="$h = $h and $m = $m"><xsl:value-of select="$h * 60 + $m"/></xsl:when>
      <xsl:otherwise>0</xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- Minutes after midnight as the clock of the user's settings: "14:05", or "02:05 PM" on the 12-hour clock. -->
  <xsl:template name="clock">
    <xsl:param name="minutes"/>
    <xsl:param name="is24" select="1"/>
    <xsl:variable name="h" select="floor($minutes div 60)"/>
    <xsl:variable name="m" select="$minutes mod 60"/>
    <xsl:choose>
      <xsl:when test="number($is24) = 1">
        <xsl:value-of select="concat(format-number($h, '00'), ':', format-number($m, '00'))"/>
      </xsl:when>
      <xsl:otherwise>
        <xsl:variable name="h12" select="$h mod 12 + 12 * number($h mod 12 = 0)"/>
        <xsl:value-of select="concat(format-number($h12, '00'), ':', format-number($m, '00'), ' ')"/>
        <xsl:choose>
          <xsl:when test="$h mod 24 &lt; 12">{REP_AM}</xsl:when>
          <xsl:otherwise>{REP_PM}</xsl:otherwise>
        </xsl:choose>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The start of a plan entry (the context node) in minutes after midnight. -->
  <xsl:template name="entry-start">
    <xsl:call-template name="minutes"><xsl:with-param name="time" select="@STARTTIME"/></xsl:call-template>
  </xsl:template>

  <!-- The length of a plan entry in minutes: an end before the start (or none) reads as the start. -->
  <xsl:template name="entry-minutes">
    <xsl:variable name="start">
      <xsl:call-template name="entry-start"/>
    </xsl:variable>
    <xsl:variable name="end">
      <xsl:choose>
        <xsl:when test="@ENDTIME">
          <xsl:call-template name="minutes"><xsl:with-param name="time" select="@ENDTIME"/></xsl:call-template>
        </xsl:when>
        <xsl:otherwise><xsl:value-of select="$start"/></xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="number($end) &gt; number($start)"><xsl:value-of select="$end - $start"/></xsl:when>
      <xsl:otherwise>0</xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!--
    The hours of the plan entries. mode 'all' counts every entry; 'spent' the entries that began before now and
    'planned' the others (now in minutes since 1899-12-30: CurrentDate * 1440 + CurrentTime). An entry that has
    begun counts wholly as spent.
  -->
  <xsl:template name="sum-entry-hours">
    <xsl:param name="entries"/>
    <xsl:param name="mode" select="'all'"/>
    <xsl:param name="now" select="0"/>
    <xsl:variable name="n" select="count($entries)"/>
    <xsl:choose>
      <xsl:when test="$n = 0">0</xsl:when>
      <xsl:when test="$n = 1">
        <xsl:for-each select="$entries">
          <xsl:variable name="length">
            <xsl:call-template name="entry-minutes"/>
          </xsl:variable>
          <xsl:choose>
            <xsl:when test="$mode = 'all'"><xsl:value-of select="$length div 60"/></xsl:when>
            <xsl:otherwise>
              <xsl:variable name="day">
                <xsl:call-template name="date-to-day"><xsl:with-param name="date" select="../@DATE"/></xsl:call-template>
              </xsl:variable>
              <xsl:variable name="start">
                <xsl:call-template name="entry-start"/>
              </xsl:variable>
              <xsl:variable name="begun" select="number($now) &gt; $day * 1440 + $start"/>
              <xsl:choose>
                <xsl:when test="($mode = 'spent') = $begun"><xsl:value-of select="$length div 60"/></xsl:when>
                <xsl:otherwise>0</xsl:otherwise>
              </xsl:choose>
            </xsl:otherwise>
          </xsl:choose>
        </xsl:for-each>
      </xsl:when>
      <xsl:otherwise>
        <xsl:variable name="half" select="floor($n div 2)"/>
        <xsl:variable name="first">
          <xsl:call-template name="sum-entry-hours">
            <xsl:with-param name="entries" select="$entries[position() &lt;= $half]"/>
            <xsl:with-param name="mode" select="$mode"/>
            <xsl:with-param name="now" select="$now"/>
          </xsl:call-template>
        </xsl:variable>
        <xsl:variable name="second">
          <xsl:call-template name="sum-entry-hours">
            <xsl:with-param name="entries" select="$entries[position() &gt; $half]"/>
            <xsl:with-param name="mode" select="$mode"/>
            <xsl:with-param name="now" select="$now"/>
          </xsl:call-template>
        </xsl:variable>
        <xsl:value-of select="$first + $second"/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The names of a category and its ancestors, "Work / Web"; the context is the category. -->
  <xsl:template name="category-path">
    <xsl:param name="category" select="."/>
    <xsl:for-each select="$category/ancestor-or-self::CATEGORY">
      <xsl:if test="position() &gt; 1"> / </xsl:if>
      <xsl:value-of select="@NAME"/>
    </xsl:for-each>
  </xsl:template>

  <xsl:template name="status-text">
    <xsl:param name="status"/>
    <xsl:choose>
      <xsl:when test="number($status) = 1">{REP_STATUS_IN_PROGRESS}</xsl:when>
      <xsl:when test="number($status) = 2">{REP_STATUS_COMPLETED}</xsl:when>
      <xsl:otherwise>{REP_STATUS_NEW}</xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- A missing importance reads as 1 (important). -->
  <xsl:template name="importance-text">
    <xsl:param name="importance"/>
    <xsl:choose>
      <xsl:when test="string($importance) = ''">{REP_IMPORTANT}</xsl:when>
      <xsl:when test="number($importance) = 0">{REP_URGENT_AND_IMPORTANT}</xsl:when>
      <xsl:when test="number($importance) = 2">{REP_URGENT}</xsl:when>
      <xsl:when test="number($importance) = 3">{REP_FUTURE_TASK}</xsl:when>
      <xsl:otherwise>{REP_IMPORTANT}</xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- "As of Thursday, 2024-03-07, 10:00" from CurrentDate and CurrentTime. -->
  <xsl:template name="as-of">
    <xsl:param name="date"/>
    <xsl:param name="time"/>
    <xsl:param name="is24"/>
    <xsl:text>{REP_AS_OF} </xsl:text>
    <xsl:call-template name="day-title"><xsl:with-param name="day" select="$date"/></xsl:call-template>
    <xsl:text>, </xsl:text>
    <xsl:call-template name="clock">
      <xsl:with-param name="minutes" select="number($time)"/>
      <xsl:with-param name="is24" select="$is24"/>
    </xsl:call-template>
  </xsl:template>

  <xsl:template name="style">
    <style type="text/css">
      body { font-family: Segoe UI, Tahoma, Arial, sans-serif; font-size: 10pt; color: #202020; margin: 16px 24px; }
      h1 { font-size: 16pt; font-weight: normal; margin: 0 0 4px 0; }
      h2 { font-size: 12pt; margin: 20px 0 6px 0; border-bottom: 1px solid #b0b8c8; }
      h3 { font-size: 10.5pt; margin: 14px 0 4px 0; }
      p.sub { color: #606060; margin: 0 0 2px 0; }
      p.note { color: #606060; font-size: 9pt; margin-top: 14px; }
      table { border-collapse: collapse; width: 100%; }
      th { text-align: left; background: #e8ecf4; border-bottom: 1px solid #b0b8c8; padding: 3px 6px; font-weight: normal; }
      td { border-bottom: 1px solid #e4e4e4; padding: 3px 6px; vertical-align: top; }
      td.n, th.n { text-align: right; white-space: nowrap; }
      tr.total td { font-weight: bold; border-top: 1px solid #b0b8c8; }
      tr.done td { color: #909090; }
      span.overdue { color: #b00000; font-weight: bold; }
      span.empty { color: #909090; }
      span.notes { color: #606060; }
    </style>
  </xsl:template>

</xsl:stylesheet>
