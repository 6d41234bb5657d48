<?xml version="1.0" encoding="UTF-8"?>
<!--
  Plan of the reporting period: day by day, the plan entries of the chosen category (with its sub-categories)
  with their times, tasks, categories, hours and notes, each day's planned hours against the regular hours of a
  working day, and the period's total. A period of up to 62 days lists every day; a longer one only the days
  that hold entries.
-->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:include href="Common/ReportCommon.xsl"/>
  <xsl:output method="html" encoding="UTF-16" doctype-public="-//W3C//DTD HTML 4.01//EN"/>

  <xsl:param name="AffectedCategory" select="0"/>
  <xsl:param name="ReportingPeriodStart" select="0"/>
  <xsl:param name="ReportingPeriodEnd" select="0"/>
  <xsl:param name="Is24HoursFormat" select="1"/>
  <xsl:param name="RegularHours" select="8"/>

  <xsl:variable name="first" select="number($ReportingPeriodStart)"/>
  <xsl:variable name="last" select="number($ReportingPeriodEnd)"/>
  <xsl:variable name="top" select="key('category-by-id', string(number($AffectedCategory)))"/>
  <xsl:variable name="all" select="number($AffectedCategory) = 0"/>
  <xsl:variable name="topId" select="string(number($AffectedCategory))"/>

  <xsl:template match="/">
    <html>
      <head>
        <meta name="Report" content="{{REP_PERIODPLAN_NAME}}"/>
        <title>{REP_PERIODPLAN_NAME}</title>
        <xsl:call-template name="style"/>
      </head>
      <body>
        <h1>{REP_PERIODPLAN_NAME}</h1>
        <p class="sub">
          <xsl:call-template name="day-title"><xsl:with-param name="day" select="$first"/></xsl:call-template>
          <xsl:text> &#8211; </xsl:text>
          <xsl:call-template name="day-title"><xsl:with-param name="day" select="$last"/></xsl:call-template>
        </p>
        <p class="sub">
          <xsl:choose>
            <xsl:when test="$all">{REP_WHOLE_PLAN}</xsl:when>
            <xsl:when test="$top">
              <xsl:call-template name="category-path"><xsl:with-param name="category" select="$top"/></xsl:call-template>
            </xsl:when>
          </xsl:choose>
        </p>
        <xsl:choose>
          <xsl:when test="not($all) and not($top)">
            <p>{REP_CATEGORY_NOT_FOUND}</p>
          </xsl:when>
          <xsl:when test="not($first = $first) or not($last = $last) or $last &lt; $first">
            <p>{REP_NO_PERIOD}</p>
          </xsl:when>
          <xsl:otherwise>
            <xsl:call-template name="days">
              <xsl:with-param name="from" select="$first"/>
              <xsl:with-param name="to" select="$last"/>
              <xsl:with-param name="everyDay" select="$last - $first &lt; 62"/>
            </xsl:call-template>
            <xsl:call-template name="period-total"/>
          </xsl:otherwise>
        </xsl:choose>
      </body>
    </html>
  </xsl:template>

  <!-- The days from..to in order, halving the range so that long periods recurse shallowly. -->
  <xsl:template name="days">
    <xsl:param name="from"/>
    <xsl:param name="to"/>
    <xsl:param name="everyDay"/>
    <xsl:choose>
      <xsl:when test="$from &gt; $to"/>
      <xsl:when test="$from = $to">
        <xsl:call-template name="day"><xsl:with-param name="day" select="$from"/><xsl:with-param name="everyDay" select="$everyDay"/></xsl:call-template>
      </xsl:when>
      <xsl:otherwise>
        <xsl:variable name="middle" select="floor(($from + $to) div 2)"/>
        <xsl:call-template name="days">
          <xsl:with-param name="from" select="$from"/>
          <xsl:with-param name="to" select="$middle"/>
          <xsl:with-param name="everyDay" select="$everyDay"/>
        </xsl:call-template>
        <xsl:call-template name="days">
          <xsl:with-param name="from" select="$middle + 1"/>
          <xsl:with-param name="to" select="$to"/>
          <xsl:with-param name="everyDay" select="$everyDay"/>
        </xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="day">
    <xsl:param name="day"/>
    <xsl:param name="everyDay"/>
    <xsl:variable name="date">
      <xsl:call-template name="day-to-date"><xsl:with-param name="day" select="$day"/></xsl:call-template>
    </xsl:variable>
    <xsl:variable name="entries" select="key('day-by-date', $date)/PLANENTRY[$all or key('task-by-id', @TASKID)/ancestor::CATEGORY/@ID = $topId]"/>
    <xsl:if test="$entries or $everyDay">
      <h3><xsl:call-template name="day-title"><xsl:with-param name="day" select="$day"/></xsl:call-template></h3>
      <xsl:choose>
        <xsl:when test="$entries">
          <table>
            <tr>
              <th>{REP_TIME}</th>
              <th>{REP_TASK}</th>
              <th>{REP_CATEGORY}</th>
              <th class="n">{REP_HOURS}</th>
              <th>{REP_NOTES}</th>
            </tr>
            <xsl:for-each select="$entries">
              <xsl:sort select="@STARTTIME"/>
              <xsl:variable name="task" select="key('task-by-id', @TASKID)"/>
              <xsl:variable name="start"><xsl:call-template name="entry-start"/></xsl:variable>
              <xsl:variable name="length"><xsl:call-template name="entry-minutes"/></xsl:variable>
              <tr>
                <xsl:if test="number($task/@STATUS) = 2"><xsl:attribute name="class">done</xsl:attribute></xsl:if>
                <td class="n">
                  <xsl:call-template name="clock">
                    <xsl:with-param name="minutes" select="number($start)"/>
                    <xsl:with-param name="is24" select="$Is24HoursFormat"/>
                  </xsl:call-template>
                  <xsl:text> &#8211; </xsl:text>
                  <xsl:call-template name="clock">
                    <xsl:with-param name="minutes" select="$start + $length"/>
                    <xsl:with-param name="is24" select="$Is24HoursFormat"/>
                  </xsl:call-template>
                </td>
                <td>
                  <xsl:choose>
                    <xsl:when test="$task"><xsl:value-of select="$task/@NAME"/></xsl:when>
                    <xsl:otherwise>{REP_TASK_REMOVED}</xsl:otherwise>
                  </xsl:choose>
                </td>
                <td>
                  <xsl:if test="$task/parent::CATEGORY">
                    <xsl:call-template name="category-path"><xsl:with-param name="category" select="$task/parent::CATEGORY"/></xsl:call-template>
                  </xsl:if>
                </td>
                <td class="n"><xsl:call-template name="hours"><xsl:with-param name="value" select="$length div 60"/></xsl:call-template></td>
                <td><span class="notes"><xsl:value-of select="DESCRIPTION"/></span></td>
              </tr>
            </xsl:for-each>
            <tr class="total">
              <td colspan="3">{REP_DAY_TOTAL} ({REP_REGULAR_HOURS}: <xsl:call-template name="hours"><xsl:with-param name="value" select="$RegularHours"/></xsl:call-template>)</td>
              <td class="n">
                <xsl:call-template name="hours">
                  <xsl:with-param name="value">
                    <xsl:call-template name="sum-entry-hours"><xsl:with-param name="entries" select="$entries"/></xsl:call-template>
                  </xsl:with-param>
                </xsl:call-template>
              </td>
              <td></td>
            </tr>
          </table>
        </xsl:when>
        <xsl:otherwise>
          <p><span class="empty">{REP_NOTHING_PLANNED}</span></p>
        </xsl:otherwise>
      </xsl:choose>
    </xsl:if>
  </xsl:template>

  <!-- The entries of the covered tasks on the days of the period. -->
  <xsl:template name="period-total">
    <xsl:variable name="entries" select="/ROOT/DAILY/DAY/PLANENTRY[$all or key('task-by-id', @TASKID)/ancestor::CATEGORY/@ID = $topId]"/>
    <xsl:variable name="inPeriod">
      <xsl:call-template name="period-hours"><xsl:with-param name="days" select="/ROOT/DAILY/DAY[PLANENTRY[$all or key('task-by-id', @TASKID)/ancestor::CATEGORY/@ID = $topId]]"/></xsl:call-template>
    </xsl:variable>
    <h2>{REP_PERIOD_TOTAL}</h2>
    <table>
      <tr class="total">
        <td>{REP_PLANNED_IN_PERIOD}</td>
        <td class="n"><xsl:call-template name="hours"><xsl:with-param name="value" select="substring-before($inPeriod, ';')"/></xsl:call-template></td>
      </tr>
      <tr>
        <td>{REP_DAYS_WITH_ENTRIES}</td>
        <td class="n"><xsl:value-of select="substring-after($inPeriod, ';')"/></td>
      </tr>
    </table>
    <xsl:if test="not($entries)"><p class="note">{REP_NO_ENTRIES}</p></xsl:if>
  </xsl:template>

  <!-- "hours;days" over the DAY elements of the period (halving the list). -->
  <xsl:template name="period-hours">
    <xsl:param name="days"/>
    <xsl:variable name="n" select="count($days)"/>
    <xsl:choose>
      <xsl:when test="$n = 0">0;0</xsl:when>
      <xsl:when test="$n = 1">
        <xsl:variable name="day">
          <xsl:call-template name="date-to-day"><xsl:with-param name="date" select="$days/@DATE"/></xsl:call-template>
        </xsl:variable>
        <xsl:choose>
          <xsl:when test="number($day) &gt;= $first and number($day) &lt;= $last">
            <xsl:variable name="hours">
              <xsl:call-template name="sum-entry-hours"><xsl:with-param name="entries" select="$days/PLANENTRY[$all or key('task-by-id', @TASKID)/ancestor::CATEGORY/@ID = $topId]"/></xsl:call-template>
            </xsl:variable>
            <xsl:value-of select="concat($hours, ';1')"/>
          </xsl:when>
          <xsl:otherwise>0;0</xsl:otherwise>
        </xsl:choose>
      </xsl:when>
      <xsl:otherwise>
        <xsl:variable name="half" select="floor($n div 2)"/>
        <xsl:variable name="a">
          <xsl:call-template name="period-hours"><xsl:with-param name="days" select="$days[position() &lt;= $half]"/></xsl:call-template>
        </xsl:variable>
        <xsl:variable name="b">
          <xsl:call-template name="period-hours"><xsl:with-param name="days" select="$days[position() &gt; $half]"/></xsl:call-template>
        </xsl:variable>
        <xsl:value-of select="concat(substring-before($a, ';') + substring-before($b, ';'), ';', substring-after($a, ';') + substring-after($b, ';'))"/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

</xsl:stylesheet>
